#include "core/table.h"

#include "core/checked.h"

#include <algorithm>

namespace mamekazoe {

namespace {

// Calls visit(x) for x = 1..last with a 16-bit index; the checked step ends
// the walk at INT16_MAX instead of wrapping round to negative indices.
template <typename Visit>
void walk(std::int16_t last, Visit visit)
{
    for (std::optional<std::int16_t> x = 1; x && *x <= last; x = checkedAdd<std::int16_t>(*x, 1))
        visit(*x);
}

} // namespace

void Table::ReDim(int rank, std::int16_t bound)
{
    m_cells.clear();
    m_rank = 0;
    m_bound = 0;
    // No field has more than 18 horses; a rank-3 table of 32767 would not
    // even fit in memory.
    if ((rank != 2 && rank != 3) || bound < 1 || bound > kMaxBound)
        return;
    const std::size_t side = static_cast<std::size_t>(bound);
    m_cells.assign(rank == 2 ? side * side : side * side * side, 0);
    m_rank = rank;
    m_bound = bound;
}

// The caller has checked the rank; a rank-2 cell passes k = 1.
std::optional<std::size_t> Table::offset(int i, int j, int k) const
{
    const auto inside = [this](int x) { return x >= 1 && x <= m_bound; };
    if (!inside(i) || !inside(j) || !inside(k))
        return std::nullopt;
    const std::size_t side = static_cast<std::size_t>(m_bound);
    const std::size_t pair = static_cast<std::size_t>(i - 1) * side + static_cast<std::size_t>(j - 1);
    return m_rank == 2 ? pair : pair * side + static_cast<std::size_t>(k - 1);
}

std::optional<std::int16_t> Table::get(int i, int j) const
{
    if (m_rank != 2)
        return std::nullopt;
    const auto at = offset(i, j, 1);
    return at ? std::optional<std::int16_t>(m_cells[*at]) : std::nullopt;
}

std::optional<std::int16_t> Table::get(int i, int j, int k) const
{
    if (m_rank != 3)
        return std::nullopt;
    const auto at = offset(i, j, k);
    return at ? std::optional<std::int16_t>(m_cells[*at]) : std::nullopt;
}

bool Table::set(int i, int j, std::int16_t value)
{
    if (m_rank != 2)
        return false;
    const auto at = offset(i, j, 1);
    if (!at)
        return false;
    m_cells[*at] = value;
    return true;
}

bool Table::set(int i, int j, int k, std::int16_t value)
{
    if (m_rank != 3)
        return false;
    const auto at = offset(i, j, k);
    if (!at)
        return false;
    m_cells[*at] = value;
    return true;
}

void Table::Table初期化()
{
    // Every stored cell lies within 1..bound at the table's rank.
    std::fill(m_cells.begin(), m_cells.end(), std::int16_t{0});
}

std::int32_t Table::Table検索(std::int16_t n) const
{
    std::int32_t count = 0;
    if (n < 1 || m_rank == 0)
        return count;
    const std::int16_t last = std::min(n, m_bound);
    // Only an absurdly large table could overflow the count; value() throws
    // there rather than let it wrap.
    const auto tally = [&count](std::optional<std::int16_t> cell) {
        if (cell == 1)
            count = checkedAdd<std::int32_t>(count, 1).value();
    };
    if (m_rank == 2) {
        walk(last, [&](std::int16_t a) {
            walk(last, [&](std::int16_t b) { tally(get(a, b)); });
        });
    } else {
        walk(last, [&](std::int16_t a) {
            walk(last, [&](std::int16_t b) {
                walk(last, [&](std::int16_t c) { tally(get(a, b, c)); });
            });
        });
    }
    return count;
}

} // namespace mamekazoe
