#pragma once
// The five formation rules. Each re-dimensions the table, marks every ticket
// it accepts once and returns Table検索(M).
#include "core/table.h"

#include <bitset>
#include <cstdint>
#include <optional>

namespace mamekazoe {

// Ticked numbers of one column: bit k set when number k (1..18) is ticked.
using Column = std::bitset<19>;

std::int32_t 馬連ワイド(Table& table, const Column& s1, const Column& s2, std::int16_t m);
std::int32_t 馬単(Table& table, const Column& s1, const Column& s2, std::int16_t m);
std::int32_t 三連複(Table& table, const Column& s1, const Column& s2, const Column& s3, std::int16_t m);
std::int32_t 三連単(Table& table, const Column& s1, const Column& s2, const Column& s3, std::int16_t m);

// n is the field size; without one (the field-size text does not read as a
// 16-bit integer) there is no count.
std::optional<std::int32_t> 枠連(Table& table, const Column& s1, const Column& s2, std::int16_t m,
                                 std::optional<std::int16_t> n);

} // namespace mamekazoe
