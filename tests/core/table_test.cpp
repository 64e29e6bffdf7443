/*
 * Checks Table through its public calls. ReDim gives a table its rank, 2 or 3, and a bound. The
 * cells are then written with set and read with get using indices from 1, and Table検索 counts the
 * cells holding 1 whose indices all lie within the bound passed to it. Most checks first mark the
 * whole table with fill, so that a cell wrongly kept, cleared or written shows as a changed count.
 * The fixtures set up fresh tables for each test, and no state passes between tests.
 */
#include "core/table.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace mamekazoe {
namespace {

// Failure messages name the row instead of dumping its bytes.
template <typename Row>
    requires requires(const Row& r) { std::string_view(r.name); }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row types.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Fills every cell with value, through the public cell access.
void fill(Table& table, std::int16_t value)
{
    // Read from the table, so a table without dimensions has bound 0 and nothing is written.
    const int b = table.bound();
    for (int i = 1; i <= b; ++i)
        for (int j = 1; j <= b; ++j) {
            // The rank decides which overload of set is used. A failed ASSERT_TRUE returns from
            // fill only, and the calling test goes on.
            if (table.rank() == 2)
                ASSERT_TRUE(table.set(i, j, value));
            else
                for (int k = 1; k <= b; ++k)
                    ASSERT_TRUE(table.set(i, j, k, value));
        }
}

struct RankRow {
    const char* name;
    int rank;
    // The count of a fully marked table: bound 18 to the power of the rank.
    std::int32_t cells;
};

// A table of the row's rank, bound 18, as the triple and pair rules use it.
class TableRankTest : public ::testing::TestWithParam<RankRow> {
protected:
    void SetUp() override { table.ReDim(GetParam().rank, 18); }
    Table table;
};

TEST_P(TableRankTest, FreshTableCountsZero)
{
    EXPECT_EQ(table.rank(), GetParam().rank);
    EXPECT_EQ(table.bound(), 18);
    EXPECT_EQ(table.Table検索(18), 0);
}

TEST_P(TableRankTest, AllCellsMarkedCountsEveryCell)
{
    fill(table, 1);
    EXPECT_EQ(table.Table検索(18), GetParam().cells);
    // A larger bound is clipped to the table.
    EXPECT_EQ(table.Table検索(19), GetParam().cells);
    // The far end of the 16-bit range must be clipped just as 19 is.
    EXPECT_EQ(table.Table検索(INT16_MAX), GetParam().cells);
}

TEST_P(TableRankTest, BoundBelowOneCountsNothing)
{
    fill(table, 1);
    for (const std::int16_t n : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{INT16_MIN}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table.Table検索(n), 0);
    }
}

TEST_P(TableRankTest, InitialisingClearsEveryCell)
{
    fill(table, 1);
    // A value Table検索 would not see must go as well.
    if (GetParam().rank == 2)
        ASSERT_TRUE(table.set(18, 17, 7));
    else
        ASSERT_TRUE(table.set(18, 17, 16, 7));

    table.Table初期化();

    // Counted with get because Table検索 sees only the value 1 and would miss a leftover 7. An empty
    // optional also compares unequal to 0, so a cell that can't be read counts as a failure too.
    int nonZero = 0;
    for (int i = 1; i <= 18; ++i)
        for (int j = 1; j <= 18; ++j) {
            if (GetParam().rank == 2)
                nonZero += table.get(i, j) != 0;
            else
                for (int k = 1; k <= 18; ++k)
                    nonZero += table.get(i, j, k) != 0;
        }
    EXPECT_EQ(nonZero, 0);
    // Clearing empties the cells but keeps the shape.
    EXPECT_EQ(table.bound(), 18);
}

// 18 * 18 = 324 and 18 * 18 * 18 = 5832. The row's name becomes part of the test name, so it must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Ranks, TableRankTest,
                         ::testing::Values(RankRow{"Pairs", 2, 324}, RankRow{"Triples", 3, 5832}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableTest, OnlyTheValueOneCounts)
{
    Table table;
    table.ReDim(2, 4);
    ASSERT_TRUE(table.set(1, 2, 1));
    ASSERT_TRUE(table.set(2, 1, 2));
    ASSERT_TRUE(table.set(3, 3, -1));
    EXPECT_EQ(table.Table検索(4), 1);
}

// Marks chosen so that each index position is clipped on its own.
TEST(TableTest, Rank3CountsOnlyIndicesUpToTheBound)
{
    Table table;
    table.ReDim(3, 18);
    for (const auto [i, j, k] : {std::array{1, 2, 3}, std::array{3, 2, 1}, std::array{18, 1, 1},
                                 std::array{1, 18, 1}, std::array{1, 1, 18}})
        ASSERT_TRUE(table.set(i, j, k, 1));

    // Both 1,2,3 and 3,2,1 contain a 3, so they count from n = 3 on. The other three marks each
    // have 18 in a different position and join only at n = 18, giving 2 + 3 = 5.
    const struct {
        std::int16_t n;
        std::int32_t count;
    } rows[] = {{1, 0}, {2, 0}, {3, 2}, {17, 2}, {18, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(table.Table検索(row.n), row.count);
    }
}

TEST(TableTest, EveryCellIsDistinct)
{
    for (const int rank : {2, 3}) {
        SCOPED_TRACE(rank);
        Table table;
        table.ReDim(rank, 5);
        // One decimal digit per index keeps the values distinct: 2,3,4 gives 234, and the largest
        // is 555. Rank 2 passes 0 for k.
        const auto id = [](int i, int j, int k) { return std::int16_t(i * 100 + j * 10 + k); };
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                for (int k = 1; k <= (rank == 2 ? 1 : 5); ++k)
                    ASSERT_TRUE(rank == 2 ? table.set(i, j, id(i, j, 0)) : table.set(i, j, k, id(i, j, k)));
        // Reading starts only after every write, so two index sets sharing a cell would show up as
        // an overwritten value.
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                for (int k = 1; k <= (rank == 2 ? 1 : 5); ++k)
                    ASSERT_EQ(rank == 2 ? table.get(i, j) : table.get(i, j, k),
                              rank == 2 ? id(i, j, 0) : id(i, j, k))
                        << i << "," << j << "," << k;
    }
}

TEST(TableTest, ReDimDiscardsTheOldTable)
{
    Table table;
    table.ReDim(3, 18);
    fill(table, 1);
    table.ReDim(2, 18);
    EXPECT_EQ(table.rank(), 2);
    EXPECT_EQ(table.Table検索(18), 0);
    // Zero rather than nullopt: the last cell exists in the new shape and is empty.
    EXPECT_EQ(table.get(18, 18), 0);
    EXPECT_EQ(table.get(1, 1, 1), std::nullopt);

    fill(table, 1);
    table.ReDim(2, 3);
    // Asked with 18 although the bound is now 3, so marks left beyond the new shape would be
    // counted if they were still reachable.
    EXPECT_EQ(table.Table検索(18), 0);
    EXPECT_EQ(table.get(4, 1), std::nullopt);

    fill(table, 1);
    table.ReDim(2, 3); // the same shape again is no reason to keep the marks
    EXPECT_EQ(table.Table検索(3), 0);
}

// Each case starts from a valid, marked table, so a refused shape must also drop the old one.
// Ranks 1 and 4 and bounds 0 and 19 sit just outside what is accepted.
TEST(TableTest, ReDimWithoutAValidShapeLeavesNoDimensions)
{
    const struct {
        const char* name;
        int rank;
        std::int16_t bound;
    } rows[] = {{"rank1", 1, 5}, {"rank4", 4, 5}, {"bound0", 2, 0}, {"boundNegative", 3, -3},
                  {"bound19", 2, 19}, {"boundMax", 3, INT16_MAX}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Table table;
        table.ReDim(2, 4);
        fill(table, 1);
        table.ReDim(row.rank, row.bound);
        EXPECT_EQ(table.rank(), 0);
        EXPECT_EQ(table.bound(), 0);
        EXPECT_EQ(table.get(1, 1), std::nullopt);
        EXPECT_EQ(table.get(1, 1, 1), std::nullopt);
        EXPECT_EQ(table.Table検索(4), 0);
    }
}

TEST(TableTest, WithoutDimensionsNothingHappens)
{
    Table table;
    table.Table初期化();
    EXPECT_EQ(table.Table検索(18), 0);
    EXPECT_FALSE(table.set(1, 1, 1));
    EXPECT_FALSE(table.set(1, 1, 1, 1));
    EXPECT_EQ(table.get(1, 1), std::nullopt);
}

struct AccessRow {
    const char* name;
    int rank; // which table, and so how many indices
    int i;
    int j;
    // Read only for rank 3; the pair rows leave it 0.
    int k;
};

// A rank-2 and a rank-3 table, both of bound 4, with every cell marked, so a
// stray write would show as a changed count.
class TwoTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        pairs.ReDim(2, 4);
        triples.ReDim(3, 4);
        fill(pairs, 1);
        fill(triples, 1);
    }
    void expectUntouched() const
    {
        // 4 * 4 = 16 pairs and 4 * 4 * 4 = 64 triples.
        EXPECT_EQ(pairs.Table検索(4), 16);
        EXPECT_EQ(triples.Table検索(4), 64);
    }
    Table pairs;
    Table triples;
};

// TwoTables stays free of parameters so that plain TEST_F tests can use it too.
class TableAccessTest : public TwoTables, public ::testing::WithParamInterface<AccessRow> {};

TEST_P(TableAccessTest, OutsideIndexIsRefused)
{
    const AccessRow& row = GetParam();
    if (row.rank == 2) {
        EXPECT_EQ(pairs.get(row.i, row.j), std::nullopt);
        // Writes 0 because every cell already holds 1; a stray write of 1 would leave the count
        // unchanged.
        EXPECT_FALSE(pairs.set(row.i, row.j, 0));
    } else {
        EXPECT_EQ(triples.get(row.i, row.j, row.k), std::nullopt);
        EXPECT_FALSE(triples.set(row.i, row.j, row.k, 0));
    }
    expectUntouched();
}

// In a 4-wide table laid out row by row, the pair 1,5 would fall on the cell of 2,1, so each index
// needs its own range check. The INT_MIN and INT_MAX rows cover index arithmetic that would
// overflow if done before that check.
INSTANTIATE_TEST_SUITE_P(
    Indices, TableAccessTest,
    ::testing::Values(AccessRow{"PairFirstZero", 2, 0, 1, 0}, AccessRow{"PairSecondZero", 2, 1, 0, 0},
                      AccessRow{"PairFirstAbove", 2, 5, 1, 0}, AccessRow{"PairSecondAbove", 2, 1, 5, 0},
                      AccessRow{"PairNegative", 2, -1, 2, 0},
                      AccessRow{"PairIntMin", 2, INT_MIN, INT_MIN, 0},
                      AccessRow{"PairIntMax", 2, INT_MAX, 1, 0},
                      AccessRow{"TripleFirstAbove", 3, 5, 1, 1},
                      AccessRow{"TripleSecondAbove", 3, 1, 5, 1},
                      AccessRow{"TripleThirdZero", 3, 1, 1, 0},
                      AccessRow{"TripleThirdAbove", 3, 1, 1, 5},
                      AccessRow{"TripleIntMax", 3, INT_MAX, INT_MAX, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

// The indices are all within the bound, so only their number can be the reason for the refusal.
// The last argument of set is the value, not an index.
TEST_F(TwoTables, WrongNumberOfIndicesIsRefused)
{
    EXPECT_EQ(pairs.get(1, 1, 1), std::nullopt);
    EXPECT_FALSE(pairs.set(1, 1, 1, 0));
    EXPECT_EQ(triples.get(1, 1), std::nullopt);
    EXPECT_FALSE(triples.set(1, 1, 0));
    expectUntouched();
}

} // namespace
} // namespace mamekazoe
