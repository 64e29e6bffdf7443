/*
 * Checks how many tickets a box bet gives for a field of n, and the label of each bet family.
 * BoxCount is driven by two tables: a BoxRow holds one field size with its four counts, a LimitRow
 * one family at the edge of 16-bit arithmetic, and the parameterised bodies compare each row with
 * the returned optional. Zero and an empty optional are different results here: zero means too few
 * numbers to draw from, empty means the count was refused.
 */
#include "core/box.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace mamekazoe {
namespace {

// Failure messages name the row instead of dumping its bytes.
template <typename Row>
    requires requires(const Row& r) { std::string_view(r.name); }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row types. The constraint limits it to types whose name converts to a string_view and leaves
// other types to the library's own printers.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// The order must match BoxRow::counts, because the table test uses one index for both.
constexpr std::array kFamilies = {BoxFamily::Quinella, BoxFamily::Exacta, BoxFamily::Trio,
                                  BoxFamily::Trifecta};

// u8 literals are UTF-8 whatever the compiler's execution character set.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(BoxLabelTest, IsTheBetTextOpeningInUtf8)
{
    EXPECT_EQ(std::string(BoxLabel(BoxFamily::Quinella)), utf8(u8"馬連・枠連・ワイド"));
    EXPECT_EQ(std::string(BoxLabel(BoxFamily::Exacta)), utf8(u8"馬単"));
    EXPECT_EQ(std::string(BoxLabel(BoxFamily::Trio)), utf8(u8"3連複"));
    EXPECT_EQ(std::string(BoxLabel(BoxFamily::Trifecta)), utf8(u8"3連単"));
    // "・" is the katakana middle dot U+30FB, not the half-width U+FF65.
    EXPECT_NE(BoxLabel(BoxFamily::Quinella).find("\xE3\x83\xBB"), std::string_view::npos);
}

struct BoxRow {
    const char* name;
    std::int16_t n;
    std::array<std::int32_t, 4> counts; // families 0..3
};

class BoxCountTableTest : public ::testing::TestWithParam<BoxRow> {};

TEST_P(BoxCountTableTest, GivesTheCountOfEveryFamily)
{
    const BoxRow& row = GetParam();
    for (std::size_t f = 0; f < kFamilies.size(); ++f) {
        SCOPED_TRACE(BoxLabel(kFamilies[f]));
        EXPECT_EQ(BoxCount(row.n, kFamilies[f]), std::optional<std::int32_t>(row.counts[f]));
    }
}

// For n = 5 there are 5 * 4 = 20 ordered pairs and 10 unordered ones, then 5 * 4 * 3 = 60 ordered
// triples and 60 / 6 = 10 unordered ones. Fields of 0 and 1 must give 0, not an empty optional.
// Row names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    FieldSizes, BoxCountTableTest,
    ::testing::Values(BoxRow{"n0", 0, {0, 0, 0, 0}}, BoxRow{"n1", 1, {0, 0, 0, 0}},
                      BoxRow{"n2_NoTriples", 2, {1, 2, 0, 0}}, BoxRow{"n3", 3, {3, 6, 1, 6}},
                      BoxRow{"n4", 4, {6, 12, 4, 24}}, BoxRow{"n5", 5, {10, 20, 10, 60}},
                      BoxRow{"n6", 6, {15, 30, 20, 120}}, BoxRow{"n7", 7, {21, 42, 35, 210}},
                      BoxRow{"n8", 8, {28, 56, 56, 336}}, BoxRow{"n9", 9, {36, 72, 84, 504}},
                      BoxRow{"n10", 10, {45, 90, 120, 720}}, BoxRow{"n11", 11, {55, 110, 165, 990}},
                      BoxRow{"n12", 12, {66, 132, 220, 1320}},
                      BoxRow{"n13", 13, {78, 156, 286, 1716}},
                      BoxRow{"n14", 14, {91, 182, 364, 2184}},
                      BoxRow{"n15", 15, {105, 210, 455, 2730}},
                      BoxRow{"n16", 16, {120, 240, 560, 3360}},
                      BoxRow{"n17", 17, {136, 272, 680, 4080}},
                      BoxRow{"n18", 18, {153, 306, 816, 4896}},
                      BoxRow{"n19_NoRangeCheck", 19, {171, 342, 969, 5814}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitRow {
    const char* name;
    BoxFamily family;
    std::int16_t n;
    std::optional<std::int32_t> expected;
};

class BoxCountLimitTest : public ::testing::TestWithParam<LimitRow> {};

// The limit applies to the product before it is divided: 182 is refused for Quinella although
// 32942 / 2 = 16471 would fit, and 34 for Trio although 35904 / 6 = 5984 would.
TEST_P(BoxCountLimitTest, RefusesWhatLeaves16Bits)
{
    const LimitRow& row = GetParam();
    EXPECT_EQ(BoxCount(row.n, row.family), row.expected);
}

constexpr std::int16_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kMax16 = std::numeric_limits<std::int16_t>::max();

// With n = -1 the pair product is -1 * -2 = 2, which fits 16 bits and looks like a real count, so
// a size limit alone would not refuse these rows.
INSTANTIATE_TEST_SUITE_P(
    Limits, BoxCountLimitTest,
    ::testing::Values(
        // 180 * 181 = 32580 fits, 181 * 182 = 32942 does not.
        LimitRow{"Quinella181", BoxFamily::Quinella, 181, 16290},
        LimitRow{"Quinella182", BoxFamily::Quinella, 182, std::nullopt},
        LimitRow{"Exacta181", BoxFamily::Exacta, 181, 32580},
        LimitRow{"Exacta182", BoxFamily::Exacta, 182, std::nullopt},
        // 32 * 33 * 31 = 32736 fits, 33 * 34 * 32 = 35904 does not.
        LimitRow{"Trio33", BoxFamily::Trio, 33, 5456},
        LimitRow{"Trio34", BoxFamily::Trio, 34, std::nullopt},
        LimitRow{"Trifecta33", BoxFamily::Trifecta, 33, 32736},
        LimitRow{"Trifecta34", BoxFamily::Trifecta, 34, std::nullopt},
        LimitRow{"QuinellaMax", BoxFamily::Quinella, kMax16, std::nullopt},
        LimitRow{"TrioMax", BoxFamily::Trio, kMax16, std::nullopt},
        LimitRow{"TrifectaMax", BoxFamily::Trifecta, kMax16, std::nullopt},
        // Negative counts are refused, 3連単's "n <= 2 gives 0" included.
        LimitRow{"QuinellaMinus1", BoxFamily::Quinella, -1, std::nullopt},
        LimitRow{"ExactaMinus1", BoxFamily::Exacta, -1, std::nullopt},
        LimitRow{"TrioMinus1", BoxFamily::Trio, -1, std::nullopt},
        LimitRow{"TrifectaMinus1", BoxFamily::Trifecta, -1, std::nullopt},
        LimitRow{"QuinellaMin", BoxFamily::Quinella, kMin16, std::nullopt},
        LimitRow{"ExactaMin", BoxFamily::Exacta, kMin16, std::nullopt},
        LimitRow{"TrioMin", BoxFamily::Trio, kMin16, std::nullopt},
        LimitRow{"TrifectaMin", BoxFamily::Trifecta, kMin16, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxCountTest, UnknownFamilyGivesNoCountAndNoLabel)
{
    for (const auto raw : {std::int16_t{-1}, std::int16_t{4}}) {
        SCOPED_TRACE(raw);
        const auto family = static_cast<BoxFamily>(raw);
        // 5 gives a count for each of the four known families, so an empty result here can only
        // come from the family value.
        EXPECT_EQ(BoxCount(5, family), std::nullopt);
        EXPECT_TRUE(BoxLabel(family).empty());
    }
}

} // namespace
} // namespace mamekazoe
