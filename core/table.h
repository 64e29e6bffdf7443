#pragma once
// The combination table: one cell per ticket, so that each distinct ticket
// of a formation counts once.
#include <cstdint>
#include <optional>
#include <vector>

namespace mamekazoe {

class Table {
public:
    static constexpr std::int16_t kMaxBound = 18;

    // Rank 2 or 3, indices 1..bound in every dimension. Discards every cell;
    // the new table is all 0. A rank other than 2 or 3, or a bound outside
    // 1..kMaxBound, leaves a table without dimensions.
    void ReDim(int rank, std::int16_t bound);

    int rank() const { return m_rank; }
    std::int16_t bound() const { return m_bound; }

    // Bounds-checked cell access: an index outside the table, or the wrong
    // number of indices for the rank, gives no value / returns false.
    std::optional<std::int16_t> get(int i, int j) const;
    std::optional<std::int16_t> get(int i, int j, int k) const;
    bool set(int i, int j, std::int16_t value);
    bool set(int i, int j, int k, std::int16_t value);

    void Table初期化(); // every cell back to 0

    // Number of cells with indices 1..n whose value equals 1 (clipped to the table).
    std::int32_t Table検索(std::int16_t n) const;

private:
    std::optional<std::size_t> offset(int i, int j, int k) const;

    int m_rank = 0;
    std::int16_t m_bound = 0;
    std::vector<std::int16_t> m_cells;
};

} // namespace mamekazoe
