#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace mamekazoe {

// Bet type: 0 = 馬単, 1 = 3連単. Axis count: 0 = one axis horse, 1 = two.
enum class MultiMode { ExactaOneAxis, TrifectaOneAxis, TrifectaTwoAxes };

// Bet type 0 always resolves to 馬単 with one axis horse, whatever the axis count.
MultiMode MultiResolve(int betType, int axisCount);

struct MultiBounds {
    float min;
    float max;
};

MultiBounds MultiRange(int betType, int axisCount);

// No value when n lies outside MultiRange or a product overflows.
std::optional<std::int32_t> MultiCount(int betType, int axisCount, bool multi, std::int32_t n);

// The opening words of the bet text, trailing ASCII space included.
std::string MultiPrefix(int betType, int axisCount, bool multi);

} // namespace mamekazoe
