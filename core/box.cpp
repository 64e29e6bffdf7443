#include "core/box.h"

#include "core/checked.h"

namespace mamekazoe {

std::string_view BoxLabel(BoxFamily family)
{
    switch (family) {
    case BoxFamily::Quinella: return "馬連・枠連・ワイド";
    case BoxFamily::Exacta: return "馬単";
    case BoxFamily::Trio: return "3連複";
    case BoxFamily::Trifecta: return "3連単";
    }
    return {};
}

std::optional<std::int32_t> BoxCount(std::int16_t n, BoxFamily family)
{
    using I16 = std::int16_t;
    // Refused before any family rule, so -1 is refused for 3連単 too.
    if (n < 0)
        return std::nullopt;
    switch (family) {
    // For 3連単, n of 0 to 2 gives 0 through the products below.
    case BoxFamily::Quinella:
    case BoxFamily::Exacta:
    case BoxFamily::Trio:
    case BoxFamily::Trifecta:
        break;
    default:
        return std::nullopt;
    }

    // 16-bit products, (n - 1) * n first, so that a count is refused from
    // n = 182 for pairs and n = 34 for triples.
    const auto a = checkedMul<I16>(static_cast<I16>(n - 1), n);
    if (!a)
        return std::nullopt;
    if (family == BoxFamily::Quinella)
        return *a / 2; // (n - 1) * n is even: the halving is exact
    if (family == BoxFamily::Exacta)
        return *a;

    const auto b = checkedMul<I16>(*a, static_cast<I16>(n - 2));
    if (!b)
        return std::nullopt;
    if (family == BoxFamily::Trio)
        return *b / 6; // three consecutive integers: a multiple of 6
    return *b;
}

} // namespace mamekazoe
