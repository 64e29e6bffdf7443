#include "core/formation.h"

#include <algorithm>

namespace mamekazoe {

namespace {

using I16 = std::int16_t;

// A Column holds numbers 1..18 only, so a larger bound walks no further.
constexpr I16 kMaxNumber = 18;
// Brackets of a race; 枠連 walks column 1 over all of them.
constexpr I16 kBrackets = 8;

I16 usable(I16 m) { return std::min(m, kMaxNumber); }

// The rules meet candidate tickets in one order: i over column 1, j over
// column 2, k over column 3, each from 1 to m, ticked numbers only, and the
// numbers of one ticket all different. The unordered rules rely on this
// order to keep the first orientation they meet.
template <typename Visit>
void forEachPair(const Column& s1, const Column& s2, I16 m, Visit visit)
{
    for (I16 i = 1; i <= m; ++i) {
        if (!s1[i])
            continue;
        for (I16 j = 1; j <= m; ++j) {
            if (s2[j] && j != i)
                visit(i, j);
        }
    }
}

template <typename Visit>
void forEachTriple(const Column& s1, const Column& s2, const Column& s3, I16 m, Visit visit)
{
    forEachPair(s1, s2, m, [&](I16 i, I16 j) {
        for (I16 k = 1; k <= m; ++k) {
            if (s3[k] && k != i && k != j)
                visit(i, j, k);
        }
    });
}

} // namespace

std::int32_t 馬連ワイド(Table& table, const Column& s1, const Column& s2, std::int16_t m)
{
    m = usable(m);
    table.ReDim(2, m);
    // A pair met the other way round finds its mirror cell marked.
    forEachPair(s1, s2, m, [&](I16 i, I16 j) {
        if (table.get(j, i) == 0)
            table.set(i, j, 1);
    });
    return table.Table検索(m);
}

std::int32_t 馬単(Table& table, const Column& s1, const Column& s2, std::int16_t m)
{
    m = usable(m);
    table.ReDim(2, m);
    forEachPair(s1, s2, m, [&](I16 i, I16 j) { table.set(i, j, 1); });
    return table.Table検索(m);
}

std::int32_t 三連複(Table& table, const Column& s1, const Column& s2, const Column& s3, std::int16_t m)
{
    m = usable(m);
    table.ReDim(3, m);
    // Any of the six orientations marked means the set was counted already.
    forEachTriple(s1, s2, s3, m, [&](I16 i, I16 j, I16 k) {
        const bool seen = table.get(i, j, k) == 1 || table.get(i, k, j) == 1 || table.get(j, i, k) == 1 ||
                          table.get(j, k, i) == 1 || table.get(k, i, j) == 1 || table.get(k, j, i) == 1;
        if (!seen)
            table.set(i, j, k, 1);
    });
    return table.Table検索(m);
}

std::int32_t 三連単(Table& table, const Column& s1, const Column& s2, const Column& s3, std::int16_t m)
{
    m = usable(m);
    table.ReDim(3, m);
    forEachTriple(s1, s2, s3, m, [&](I16 i, I16 j, I16 k) { table.set(i, j, k, 1); });
    return table.Table検索(m);
}

std::optional<std::int32_t> 枠連(Table& table, const Column& s1, const Column& s2, std::int16_t m,
                                 std::optional<std::int16_t> n)
{
    if (!n)
        return std::nullopt;
    m = usable(m);
    if (*n <= kBrackets)
        return 馬連ワイド(table, s1, s2, m);
    table.ReDim(2, m);

    // Brackets 1..b hold a single horse: 9 horses leave 7 of them alone.
    const I16 single = *n >= 2 * kBrackets ? I16{0} : static_cast<I16>(2 * kBrackets - *n);

    // Column 1 is walked over every bracket; with M below 8 a bracket above M
    // has no cell, so its pairs are skipped (get refuses, set is not reached).
    for (I16 i = 1; i <= kBrackets; ++i) {
        if (!s1[i])
            continue;
        for (I16 j = 1; j <= m; ++j) {
            if (s2[j] && table.get(j, i) == 0)
                table.set(i, j, 1);
        }
    }
    for (I16 k = single; k >= 1; --k)
        table.set(k, k, 0); // refused, and harmless, for k above M
    return table.Table検索(m);
}

} // namespace mamekazoe
