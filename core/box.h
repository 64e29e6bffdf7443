#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mamekazoe {

enum class BoxFamily : std::int16_t { Quinella = 0, Exacta = 1, Trio = 2, Trifecta = 3 };

// The family's label as the bet text starts it ("馬連・枠連・ワイド" …).
std::string_view BoxLabel(BoxFamily family);

// Tickets in a box of n horses. Products are formed in 16-bit arithmetic;
// a negative n or a product that leaves 16 bits gives no value.
std::optional<std::int32_t> BoxCount(std::int16_t n, BoxFamily family);

} // namespace mamekazoe
