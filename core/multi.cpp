/*
 * The range, the count and the wording all come from one table row, picked by first resolving bet
 * type and axis count to a mode.
 */
#include "core/multi.h"

#include "core/checked.h"

namespace mamekazoe {

namespace {

struct ModeRow {
    std::int32_t min;
    std::int32_t max;
    std::int32_t multiFactor; // tickets per plain ticket once the order is free
    const char* prefix;
    const char* multiPrefix;
};

const ModeRow& row(MultiMode mode)
{
    // Rows follow the order of MultiMode's enumerators, because the enum value is the index;
    // reordering one without the other mixes up the modes.
    static constexpr ModeRow rows[] = {
        {1, 17, 2, "馬単軸1頭 ", "馬単軸1頭マルチ "},
        {2, 17, 3, "3連単 軸1頭 ", "3連単 軸1頭マルチ "},
        {1, 16, 6, "3連単 軸2頭 ", "3連単 軸2頭マルチ "},
    };
    return rows[static_cast<int>(mode)];
}

} // namespace

MultiMode MultiResolve(int betType, int axisCount)
{
    if (betType == 0)
        return MultiMode::ExactaOneAxis;
    // Any nonzero axis count means two axes.
    return axisCount == 0 ? MultiMode::TrifectaOneAxis : MultiMode::TrifectaTwoAxes;
}

MultiBounds MultiRange(int betType, int axisCount)
{
    const ModeRow& r = row(MultiResolve(betType, axisCount));
    return {static_cast<float>(r.min), static_cast<float>(r.max)};
}

std::optional<std::int32_t> MultiCount(int betType, int axisCount, bool multi, std::int32_t n)
{
    const MultiMode mode = MultiResolve(betType, axisCount);
    const ModeRow& r = row(mode);
    if (n < r.min || n > r.max)
        return std::nullopt;

    std::optional<std::int32_t> count = n;
    // Two places are left to fill in order from n horses: n = 5 gives 4 * 5 = 20, and multi makes
    // it 60. In the other modes n itself is the plain count.
    if (mode == MultiMode::TrifectaOneAxis) {
        const auto others = checkedSub<std::int32_t>(n, 1);
        count = others ? checkedMul<std::int32_t>(*others, n) : std::nullopt;
    }
    if (count && multi)
        count = checkedMul<std::int32_t>(*count, r.multiFactor);
    return count;
}

std::string MultiPrefix(int betType, int axisCount, bool multi)
{
    const ModeRow& r = row(MultiResolve(betType, axisCount));
    return multi ? r.multiPrefix : r.prefix;
}

} // namespace mamekazoe
