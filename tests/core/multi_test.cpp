/*
 * Checks axis bets with and without the multi option: the mode chosen, the number of tickets for n
 * partners, the accepted range of n and the text prefix. Each of these has its own row type,
 * fixture and table, and the functions under test share the same two selectors, betType and
 * axisCount. A betType of 0 means exacta whatever axisCount says, and the other tested values mean
 * trifecta, where an axisCount of 0 means one axis and the other tested values two.
 */
#include "core/multi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace mamekazoe {
namespace {

// Failure messages name the row instead of dumping its bytes.
template <typename Row>
    requires requires(const Row& r) { std::string_view(r.name); }
// Matches the row types here through their name member, so a new row type needs no printer of its
// own as long as it keeps that member.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// u8 literals are UTF-8 whatever the compiler's execution character set.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct ResolveRow {
    const char* name;
    int betType;
    int axisCount;
    MultiMode mode;
};

class MultiResolveTest : public ::testing::TestWithParam<ResolveRow> {};

TEST_P(MultiResolveTest, PicksTheMode)
{
    const ResolveRow& row = GetParam();
    EXPECT_EQ(MultiResolve(row.betType, row.axisCount), row.mode);
}

// Selectors past 1 do not fail: betType 2 resolves as 1 does, and so does axisCount 2. A new bet
// type would therefore be taken for a trifecta until MultiResolve learns of it.
INSTANTIATE_TEST_SUITE_P(
    Modes, MultiResolveTest,
    ::testing::Values(ResolveRow{"ExactaOneAxis", 0, 0, MultiMode::ExactaOneAxis},
                      ResolveRow{"ExactaIgnoresTwoAxes", 0, 1, MultiMode::ExactaOneAxis},
                      ResolveRow{"TrifectaOneAxis", 1, 0, MultiMode::TrifectaOneAxis},
                      ResolveRow{"TrifectaTwoAxes", 1, 1, MultiMode::TrifectaTwoAxes},
                      ResolveRow{"OtherBetTypeIsTrifecta", 2, 0, MultiMode::TrifectaOneAxis},
                      ResolveRow{"OtherAxisCountIsTwoAxes", 1, 2, MultiMode::TrifectaTwoAxes}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountRow {
    const char* name;
    int betType;
    int axisCount;
    // Partners chosen beside the axis, not the size of the field.
    std::int32_t n;
    std::int32_t plain;
    std::int32_t multi;
};

class MultiCountTest : public ::testing::TestWithParam<CountRow> {};

TEST_P(MultiCountTest, CountsWithAndWithoutMulti)
{
    const CountRow& row = GetParam();
    EXPECT_EQ(MultiCount(row.betType, row.axisCount, false, row.n), row.plain);
    EXPECT_EQ(MultiCount(row.betType, row.axisCount, true, row.n), row.multi);
}

// One trifecta axis with 5 partners leaves 5 * 4 = 20 orders for the other two places; multi lets
// the axis take any of the three places, 20 * 3 = 60. With two axes, 16 partners give 16 tickets,
// and multi allows 3! = 6 orders of each, 96. Exacta only doubles, 17 to 34.
INSTANTIATE_TEST_SUITE_P(
    WorkedCounts, MultiCountTest,
    ::testing::Values(CountRow{"ExactaOneAxis1", 0, 0, 1, 1, 2},
                      CountRow{"ExactaOneAxis17", 0, 0, 17, 17, 34},
                      CountRow{"ExactaAskedForTwoAxes17", 0, 1, 17, 17, 34},
                      CountRow{"TrifectaOneAxis2", 1, 0, 2, 2, 6},
                      CountRow{"TrifectaOneAxis5", 1, 0, 5, 20, 60},
                      CountRow{"TrifectaOneAxis17", 1, 0, 17, 272, 816},
                      CountRow{"TrifectaTwoAxes1", 1, 1, 1, 1, 6},
                      CountRow{"TrifectaTwoAxes16", 1, 1, 16, 16, 96}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeRow {
    const char* name;
    int betType;
    int axisCount;
    // Both ends are accepted. The upper end is 18 less the number of axes, and one trifecta axis
    // needs at least 2 partners to fill the places left.
    std::int32_t min;
    std::int32_t max;
};

class MultiRangeTest : public ::testing::TestWithParam<RangeRow> {};

TEST_P(MultiRangeTest, AcceptsEachBoundAndRejectsJustOutside)
{
    const RangeRow& row = GetParam();
    const MultiBounds bounds = MultiRange(row.betType, row.axisCount);
    // The bounds are compared as float; whole numbers this small convert exactly, so plain
    // equality works.
    EXPECT_EQ(bounds.min, static_cast<float>(row.min));
    EXPECT_EQ(bounds.max, static_cast<float>(row.max));
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi" : "plain");
        EXPECT_TRUE(MultiCount(row.betType, row.axisCount, multi, row.min).has_value());
        EXPECT_TRUE(MultiCount(row.betType, row.axisCount, multi, row.max).has_value());
        // Outside the range the result must be empty, not a number: for one trifecta axis with 1
        // partner the formula itself would give 1 * 0 = 0.
        EXPECT_EQ(MultiCount(row.betType, row.axisCount, multi, row.min - 1), std::nullopt);
        EXPECT_EQ(MultiCount(row.betType, row.axisCount, multi, row.max + 1), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, MultiRangeTest,
                         ::testing::Values(RangeRow{"ExactaOneAxis", 0, 0, 1, 17},
                                           RangeRow{"ExactaAskedForTwoAxes", 0, 1, 1, 17},
                                           RangeRow{"TrifectaOneAxis", 1, 0, 2, 17},
                                           RangeRow{"TrifectaTwoAxes", 1, 1, 1, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// Arithmetic done before the range check would overflow for such values: 100000 * 99999 alone
// exceeds 32 bits. The parameterised suite is registered as WorkedCounts/MultiCountTest, so this
// plain test forms a suite of its own.
TEST(MultiCountTest, FarOutsideTheRangeGivesNoCount)
{
    for (const std::int32_t n : {INT32_MIN, -1, 100000, INT32_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(MultiCount(1, 0, true, n), std::nullopt);
        EXPECT_EQ(MultiCount(1, 1, true, n), std::nullopt);
    }
}

struct PrefixRow {
    const char* name;
    int betType;
    int axisCount;
    bool multi;
    std::string expected;
};

class MultiPrefixTest : public ::testing::TestWithParam<PrefixRow> {};

TEST_P(MultiPrefixTest, IsByteExact)
{
    const PrefixRow& row = GetParam();
    EXPECT_EQ(MultiPrefix(row.betType, row.axisCount, row.multi), row.expected);
}

// The exacta text runs straight from 馬単 into 軸, while the trifecta text has a space between. In
// the byte row the literal is split before the 1, because a hex escape takes in the hex digits
// that follow and would swallow it.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, MultiPrefixTest,
    ::testing::Values(
        PrefixRow{"ExactaPlain", 0, 0, false, utf8(u8"馬単軸1頭 ")},
        PrefixRow{"ExactaMulti", 0, 0, true, utf8(u8"馬単軸1頭マルチ ")},
        PrefixRow{"ExactaAskedForTwoAxes", 0, 1, true, utf8(u8"馬単軸1頭マルチ ")},
        PrefixRow{"TrifectaOneAxisPlain", 1, 0, false, utf8(u8"3連単 軸1頭 ")},
        PrefixRow{"TrifectaOneAxisMulti", 1, 0, true, utf8(u8"3連単 軸1頭マルチ ")},
        PrefixRow{"TrifectaTwoAxesPlain", 1, 1, false, utf8(u8"3連単 軸2頭 ")},
        PrefixRow{"TrifectaTwoAxesMulti", 1, 1, true, utf8(u8"3連単 軸2頭マルチ ")},
        // The bytes spelled out: ASCII digit and one trailing ASCII space.
        PrefixRow{"ExactaPlainBytes", 0, 0, false,
                  "\xE9\xA6\xAC\xE5\x8D\x98\xE8\xBB\xB8" "1\xE9\xA0\xAD "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mamekazoe
