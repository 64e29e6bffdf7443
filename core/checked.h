#pragma once
// Overflow-checked arithmetic: an overflow yields no value instead of
// wrapping or undefined behaviour.
#include <optional>

namespace mamekazoe {

template <typename T>
constexpr std::optional<T> checkedAdd(T a, T b)
{
    T r{};
    if (__builtin_add_overflow(a, b, &r))
        return std::nullopt;
    return r;
}

template <typename T>
constexpr std::optional<T> checkedSub(T a, T b)
{
    T r{};
    if (__builtin_sub_overflow(a, b, &r))
        return std::nullopt;
    return r;
}

template <typename T>
constexpr std::optional<T> checkedMul(T a, T b)
{
    T r{};
    if (__builtin_mul_overflow(a, b, &r))
        return std::nullopt;
    return r;
}

} // namespace mamekazoe
