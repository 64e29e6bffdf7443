/*
 * Checks the ticket counts that come from ticking numbers in up to three columns, with a bound M
 * above which ticks are ignored. Fixed examples come first, then the marks left in the Table, then
 * the bracket rule 枠連 with its dependence on field size, and last a comparison with a model that
 * collects tickets in a std::set. Several tests reuse one Table over different rules or rounds, so
 * their results also depend on each rule dropping the marks left by the one before.
 */
#include "core/formation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mamekazoe {
namespace {

// Failure messages name the row instead of dumping its bytes.
template <typename Row>
    requires requires(const Row& r) { std::string_view(r.name); }
// GoogleTest reaches this by argument-dependent lookup, so it has to share a namespace with
// FormationRow and BracketRow.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

using I16 = std::int16_t;

// The numbers are bit indices: col({1, 2}) sets bits 1 and 2 and leaves bit 0 clear. A negative
// number must not be passed, as the cast would turn it into a huge index.
Column col(std::initializer_list<int> numbers)
{
    Column c;
    for (const int n : numbers)
        c.set(static_cast<std::size_t>(n));
    return c;
}

// Both ends are included: span(5, 8) ticks 5, 6, 7 and 8. A last below first leaves the column
// empty.
Column span(int first, int last)
{
    Column c;
    for (int n = first; n <= last; ++n)
        c.set(static_cast<std::size_t>(n));
    return c;
}

const Column kAll = span(1, 18);

// Prints {1,3} for ticks on 1 and 3. The scan covers the whole column from bit 0, so ticks that a
// rule should ignore still appear in a failure message.
std::string show(const Column& c)
{
    std::ostringstream out;
    out << '{';
    const char* sep = "";
    for (std::size_t n = 0; n < c.size(); ++n)
        if (c[n]) {
            out << sep << n;
            sep = ",";
        }
    out << '}';
    return out.str();
}

// --- The worked examples ---------------------------------------------------

struct FormationRow {
    const char* name;
    Column s1, s2, s3;
    // Highest number that may count; it can lie below the ticked numbers or above 18.
    I16 m;
    // Expected results of 馬連ワイド, 馬単, 三連複 and 三連単, in that order, which is not the order in which
    // the test calls them.
    std::int32_t quinella, exacta, trio, trifecta;
};

class FormationExampleTest : public ::testing::TestWithParam<FormationRow> {};

TEST_P(FormationExampleTest, CountsEveryRule)
{
    const FormationRow& r = GetParam();
    Table table; // shared, so a rule that keeps another's marks shows
    // Triple and pair rules take turns, so both pair rules start on a table that a triple rule has
    // just marked, and 三連単 on one marked by a pair rule.
    EXPECT_EQ(三連複(table, r.s1, r.s2, r.s3, r.m), r.trio);
    EXPECT_EQ(馬連ワイド(table, r.s1, r.s2, r.m), r.quinella);
    EXPECT_EQ(三連単(table, r.s1, r.s2, r.s3, r.m), r.trifecta);
    EXPECT_EQ(馬単(table, r.s1, r.s2, r.m), r.exacta);
}

// TwoFourSix by hand: 1 goes with 2, 3, 4 and 2 with 1, 3, 4, which makes 6 ordered pairs; (1,2)
// and (2,1) are one unordered pair, leaving 5. Each ordered pair has 4 numbers from 1 to 6 left
// for third place, so 6 * 4 = 24. An empty third column takes both triple counts to 0 but leaves
// the pair counts at 3 and 6. A bound of 0 or below gives 0, and one above 18 counts as 18 does.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormationExampleTest,
    ::testing::Values(
        FormationRow{"AllEighteen", kAll, kAll, kAll, 18, 153, 306, 816, 4896},
        FormationRow{"TwoFourSix", col({1, 2}), col({1, 2, 3, 4}), span(1, 6), 18, 5, 6, 14, 24},
        FormationRow{"OneTwoThreeEach", span(1, 3), span(1, 3), span(1, 3), 18, 3, 6, 1, 6},
        FormationRow{"OneAgainstTheRest", col({1}), span(2, 18), span(2, 18), 18, 17, 17, 136, 272},
        FormationRow{"TwoBoxes", span(1, 2), span(1, 2), span(1, 2), 2, 1, 2, 0, 0},
        FormationRow{"SameNumberBothColumns", col({5}), col({5}), col({5}), 18, 0, 0, 0, 0},
        FormationRow{"EmptyThirdColumn", span(1, 3), span(1, 3), Column{}, 18, 3, 6, 0, 0},
        FormationRow{"TicksAboveBoundIgnored", kAll, kAll, kAll, 4, 6, 12, 4, 24},
        FormationRow{"BoundZero", kAll, kAll, kAll, 0, 0, 0, 0, 0},
        FormationRow{"BoundNegative", kAll, kAll, kAll, -7, 0, 0, 0, 0},
        FormationRow{"BoundAboveEighteen", kAll, kAll, kAll, 19, 153, 306, 816, 4896},
        FormationRow{"BoundInt16Max", kAll, kAll, kAll, INT16_MAX, 153, 306, 816, 4896}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact cells matter here, not just the count: (1,2) is marked and its mirror (2,1) is not,
// although both can be drawn from these columns.
TEST(FormationMarksTest, UnorderedRulesMarkTheOrientationMetFirst)
{
    Table table;
    const Column s1 = col({1, 2}), s2 = col({1, 2, 3, 4}), s3 = span(1, 6);

    馬連ワイド(table, s1, s2, 18);
    std::set<std::pair<int, int>> pairs;
    for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j)
            if (table.get(i, j) == 1)
                pairs.emplace(i, j);
    EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}}));

    // Uses the same table straight after the pair rule. Both (1,2,4) and (1,4,2) can be drawn, but
    // only the first may be marked.
    三連複(table, s1, s2, s3, 18);
    std::set<std::array<int, 3>> triples;
    for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j)
            for (int k = 1; k <= 18; ++k)
                if (table.get(i, j, k) == 1)
                    triples.insert({i, j, k});
    EXPECT_EQ(triples, (std::set<std::array<int, 3>>{
                           {1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 2, 6}, {1, 3, 4}, {1, 3, 5}, {1, 3, 6},
                           {1, 4, 5}, {1, 4, 6}, {2, 3, 4}, {2, 3, 5}, {2, 3, 6}, {2, 4, 5}, {2, 4, 6}}));
}

// --- 枠連 -------------------------------------------------------------------

struct BracketRow {
    const char* name;
    // Field size; when it is absent the result must be empty, not 0.
    std::optional<I16> n;
    I16 m;
    Column s1, s2;
    std::optional<std::int32_t> expected;
};

class BracketTest : public ::testing::TestWithParam<BracketRow> {};

TEST_P(BracketTest, Counts)
{
    const BracketRow& r = GetParam();
    Table table;
    EXPECT_EQ(枠連(table, r.s1, r.s2, r.m, r.n), r.expected);
}

// Ticks each bracket from 1 to the field size, at most 8. Up to 8 runners no bracket pairs with
// itself, so n = 8 gives 8 * 7 / 2 = 28. From 9 on each further runner adds one same-bracket pair,
// so n = 12 gives 28 + 4 = 32, until 16 reaches 36 and larger fields stay there.
BracketRow everyBracket(const char* name, I16 n, std::int32_t expected)
{
    const I16 m = std::min<I16>(n, 8);
    return {name, n, m, span(1, m), span(1, m), expected};
}

INSTANTIATE_TEST_SUITE_P(
    FieldSizes, BracketTest,
    ::testing::Values(everyBracket("Field2", 2, 1), everyBracket("Field3", 3, 3),
                      everyBracket("Field4", 4, 6), everyBracket("Field5", 5, 10),
                      everyBracket("Field6", 6, 15), everyBracket("Field7", 7, 21),
                      everyBracket("Field8", 8, 28), everyBracket("Field9", 9, 29),
                      everyBracket("Field10", 10, 30), everyBracket("Field11", 11, 31),
                      everyBracket("Field12", 12, 32), everyBracket("Field13", 13, 33),
                      everyBracket("Field14", 14, 34), everyBracket("Field15", 15, 35),
                      everyBracket("Field16", 16, 36), everyBracket("Field17", 17, 36),
                      everyBracket("Field18", 18, 36)),
    [](const auto& info) { return std::string(info.param.name); });

// In Field12Example five pairs are marked and 16 - 12 = 4 brackets hold one horse, so (1,1) goes
// and 4 remain. With 9 runners the single brackets are 1 to 7, which is why (8,8) counts and (7,7)
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracketTest,
    ::testing::Values(
        // Marks (1,1) (1,2) (1,8) (8,2) (8,8), then bracket 1 holds one horse.
        BracketRow{"Field12Example", 12, 8, col({1, 8}), col({1, 2, 8}), 4},
        BracketRow{"Field9Bracket8HoldsTwo", 9, 8, col({8}), col({8}), 1},
        BracketRow{"Field9Bracket7HoldsOne", 9, 8, col({7}), col({7}), 0},
        BracketRow{"Field16Bracket1HoldsTwo", 16, 8, col({1}), col({1}), 1},
        BracketRow{"Field8NeverSameBracket", 8, 8, col({1}), col({1}), 0},
        BracketRow{"NoFieldSize", std::nullopt, 8, span(1, 8), span(1, 8), std::nullopt},
        // A bracket above M has no cell: (1,1) is cleared, (6,j) cannot be
        // stored, and column 2 stops at M.
        BracketRow{"BracketAboveBound", 10, 4, col({1, 6}), col({1, 2, 3, 4, 6}), 3},
        BracketRow{"OnlyBracketsAboveBound", 10, 4, col({5, 6, 7, 8}), span(1, 8), 0},
        BracketRow{"BoundZeroLargeField", 12, 0, span(1, 8), span(1, 8), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Against plain set enumeration -----------------------------------------
// The model knows nothing of the table: it enumerates the tickets a choice of
// columns can draw and counts the distinct ones.

std::vector<int> ticked(const Column& c, int last)
{
    // Starting at 1 means bit 0 is never returned, and a last of 0 or below gives an empty list.
    // last must stay inside the column, since it is used as an index.
    std::vector<int> out;
    for (int n = 1; n <= last; ++n)
        if (c[static_cast<std::size_t>(n)])
            out.push_back(n);
    return out;
}

struct Choice {
    Column s1, s2, s3;
    I16 m;
};

std::string show(const Choice& c)
{
    return "M=" + std::to_string(c.m) + " S1=" + show(c.s1) + " S2=" + show(c.s2) + " S3=" + show(c.s3);
}

// std::minmax puts the smaller number first, so (2,1) and (1,2) become one entry of the set.
std::int32_t unorderedPairs(const Column& s1, const Column& s2, int last1, int last2, bool sameAllowed)
{
    std::set<std::pair<int, int>> tickets;
    for (const int a : ticked(s1, last1))
        for (const int b : ticked(s2, last2))
            if (sameAllowed || a != b)
                tickets.insert(std::minmax(a, b));
    return static_cast<std::int32_t>(tickets.size());
}

std::int32_t modelQuinella(const Choice& c) { return unorderedPairs(c.s1, c.s2, c.m, c.m, false); }

// Pairs are stored as drawn, so (1,2) and (2,1) count as two tickets.
std::int32_t modelExacta(const Choice& c)
{
    std::set<std::pair<int, int>> tickets;
    for (const int a : ticked(c.s1, c.m))
        for (const int b : ticked(c.s2, c.m))
            if (a != b)
                tickets.emplace(a, b);
    return static_cast<std::int32_t>(tickets.size());
}

// Ordered keeps the drawn order, as 三連単 needs. Without it the sort turns (2,1,3) into (1,2,3), so
// up to six draws of the same numbers collapse into one 三連複 ticket.
template <bool Ordered>
std::int32_t modelTriples(const Choice& c)
{
    std::set<std::array<int, 3>> tickets;
    for (const int a : ticked(c.s1, c.m))
        for (const int b : ticked(c.s2, c.m))
            for (const int x : ticked(c.s3, c.m)) {
                if (a == b || a == x || b == x)
                    continue;
                std::array<int, 3> t{a, b, x};
                if (!Ordered)
                    std::sort(t.begin(), t.end());
                tickets.insert(t);
            }
    return static_cast<std::int32_t>(tickets.size());
}

std::int32_t modelBracket(const Choice& c, I16 n)
{
    // Up to 8 runners there are no same-bracket pairs, so the rule is the plain unordered one.
    if (n <= 8)
        return unorderedPairs(c.s1, c.s2, c.m, c.m, false);
    std::set<std::pair<int, int>> tickets;
    // Column 1 stops at bracket 8, and at M, beyond which no pair is stored.
    for (const int a : ticked(c.s1, std::min<int>(8, c.m)))
        for (const int b : ticked(c.s2, c.m))
            tickets.insert(std::minmax(a, b));
    // With 9 to 15 runners the first 16 - n brackets hold one horse and cannot pair with
    // themselves: n = 12 erases (1,1) to (4,4). Erasing a pair that was not drawn does nothing.
    const int single = n >= 16 ? 0 : 16 - n;
    for (int k = 1; k <= single; ++k)
        tickets.erase({k, k});
    return static_cast<std::int32_t>(tickets.size());
}

// Runs the four rules on one table, alternating the rank, and stops at the
// first rule that disagrees with its model.
::testing::AssertionResult agreesWithModel(Table& table, const Choice& c)
{
    // Initialisers in braces run left to right, so the rules run in the listed order: triple,
    // pair, triple, pair. Reordering the rows would change which marks each rule finds in the
    // table. All four rules have run before the first comparison.
    const struct {
        const char* rule;
        std::int32_t got;
        std::int32_t want;
    } results[] = {
        {"三連複", 三連複(table, c.s1, c.s2, c.s3, c.m), modelTriples<false>(c)},
        {"馬連ワイド", 馬連ワイド(table, c.s1, c.s2, c.m), modelQuinella(c)},
        {"三連単", 三連単(table, c.s1, c.s2, c.s3, c.m), modelTriples<true>(c)},
        {"馬単", 馬単(table, c.s1, c.s2, c.m), modelExacta(c)},
    };
    for (const auto& r : results)
        if (r.got != r.want)
            return ::testing::AssertionFailure()
                << r.rule << " counts " << r.got << ", the model " << r.want << " for " << show(c);
    return ::testing::AssertionSuccess();
}

// Bit n - 1 of the mask ticks number n, so mask 5, binary 101, gives {1,3}.
Column fromMask(unsigned mask)
{
    Column c;
    for (std::size_t n = 1; n <= 4; ++n)
        c[n] = (mask >> (n - 1)) & 1U;
    return c;
}

// Three masks of 16 values each make 4096 choices, which covers every way of ticking 1 to 4 in
// three columns.
TEST(FormationModelTest, AgreesOnEveryChoiceOfFourNumbers)
{
    // Numbers 0 and 5..18 ticked in every column: none of them may count.
    const Column noise = span(5, 18) | col({0});
    Table table;
    for (unsigned m1 = 0; m1 < 16; ++m1)
        for (unsigned m2 = 0; m2 < 16; ++m2)
            for (unsigned m3 = 0; m3 < 16; ++m3) {
                const Choice c{fromMask(m1) | noise, fromMask(m2) | noise, fromMask(m3) | noise, 4};
                ASSERT_TRUE(agreesWithModel(table, c));
            }
}

// Each column gets its own density, so nearly empty and nearly full columns
// both turn up.
Column randomColumn(std::mt19937& rng)
{
    // Runs from 0 to 100: 0 leaves the column empty and 100 ticks all 18 numbers, because the
    // draws below run from 0 to 99. The standard fixes the output of std::mt19937 but not that of
    // its distributions, so plain remainders give the same columns with any library.
    const unsigned density = rng() % 101;
    Column c;
    for (std::size_t n = 1; n <= 18; ++n)
        c[n] = rng() % 100 < density;
    return c;
}

TEST(FormationModelTest, AgreesOnRandomChoicesOfEighteen)
{
    // A fixed seed lets a failing round be repeated. Adding or removing a draw shifts all the
    // columns that follow it.
    std::mt19937 rng(20240601);
    Table table;
    for (int round = 0; round < 2000; ++round) {
        const Column s1 = randomColumn(rng), s2 = randomColumn(rng), s3 = randomColumn(rng);
        ASSERT_TRUE(agreesWithModel(table, {s1, s2, s3, 18})) << "round " << round;
    }
}

TEST(FormationModelTest, BracketAgreesOnRandomChoices)
{
    std::mt19937 rng(8128);
    Table table;
    for (I16 n = 2; n <= 18; ++n) {
        const I16 m = std::min<I16>(n, 8);
        for (int round = 0; round < 200; ++round) {
            // These columns run to 18 while m is at most 8, so ticks above the bound can be
            // present and must not count.
            const Column s1 = randomColumn(rng), s2 = randomColumn(rng);
            const Choice c{s1, s2, Column{}, m};
            ASSERT_EQ(枠連(table, s1, s2, m, n), modelBracket(c, n)) << "N=" << n << " " << show(c);
        }
    }
}

} // namespace
} // namespace mamekazoe
