#include "core/numbers.h"

#include "core/checked.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace mamekazoe {

namespace {

// Exponents saturate here. Far beyond every type we convert to, yet small
// enough that adding a digit count (bounded by the text length) to it can
// never leave int64.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000'000;

// Beyond these the value is certainly outside double and float, both ways;
// keeps the exponent handed to from_chars short.
constexpr std::int64_t kFloatExponentBound = 400;

std::int64_t clampExponent(std::int64_t e)
{
    if (e > kExponentLimit)
        return kExponentLimit;
    if (e < -kExponentLimit)
        return -kExponentLimit;
    return e;
}

// Maps the text to its ASCII twin, one character per accepted code point.
// Only the exact UTF-8 sequences of the accepted full-width forms and U+3000
// are recognised; every other non-ASCII byte, and so any invalid UTF-8,
// rejects the text.
std::optional<std::string> toAscii(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            const bool accepted = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'
                || c == 'e' || c == 'E' || c == ' ' || c == '\t';
            if (!accepted)
                return std::nullopt;
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (text.size() - i < 3)
            return std::nullopt;
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        char mapped = 0;
        if (c == 0xE3 && b1 == 0x80 && b2 == 0x80) {
            mapped = ' '; // U+3000
        } else if (c == 0xEF && b1 == 0xBC) {
            if (b2 >= 0x90 && b2 <= 0x99)
                mapped = static_cast<char>('0' + (b2 - 0x90)); // U+FF10..U+FF19
            else if (b2 == 0x8B)
                mapped = '+';
            else if (b2 == 0x8D)
                mapped = '-';
            else if (b2 == 0x8E)
                mapped = '.';
            else if (b2 == 0xA5)
                mapped = 'E';
        } else if (c == 0xEF && b1 == 0xBD && b2 == 0x85) {
            mapped = 'e'; // U+FF45
        }
        if (mapped == 0)
            return std::nullopt;
        out.push_back(mapped);
        i += 3;
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Rounds half to even from the decimal digits; no value when the result
// leaves T.
template <typename T>
std::optional<T> toWhole(const Decimal& d)
{
    using Limits = std::numeric_limits<T>;
    if (d.digits.empty() || d.exponent < 0)
        return T{0};
    // 10^18 still fits uint64 with room for the rounding step, and no value
    // with more than 18 integer digits fits the 16- or 32-bit types.
    if (d.exponent > 18)
        return std::nullopt;

    const auto intDigits = static_cast<std::size_t>(d.exponent);
    std::uint64_t magnitude = 0;
    for (std::size_t i = 0; i < intDigits; ++i) {
        const char c = i < d.digits.size() ? d.digits[i] : '0';
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (intDigits < d.digits.size()) {
        const char first = d.digits[intDigits];
        // digits has no trailing zeros, so anything after the first
        // fractional digit makes the fraction exceed one half.
        const bool moreAfter = intDigits + 1 < d.digits.size();
        if (first > '5' || (first == '5' && (moreAfter || magnitude % 2 == 1)))
            ++magnitude;
    }

    if (magnitude == 0)
        return T{0};
    if (d.negative) {
        const auto limit = static_cast<std::uint64_t>(-static_cast<std::int64_t>(Limits::min()));
        if (magnitude > limit)
            return std::nullopt;
        return static_cast<T>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > static_cast<std::uint64_t>(Limits::max()))
        return std::nullopt;
    return static_cast<T>(magnitude);
}

template <typename T>
std::optional<T> toFloating(std::string_view text)
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    const T zero = d->negative ? -T{0} : T{0};
    if (d->digits.empty() || d->exponent < -kFloatExponentBound)
        return zero;
    if (d->exponent > kFloatExponentBound)
        return std::nullopt;

    std::string s;
    s.reserve(d->digits.size() + 10);
    if (d->negative)
        s.push_back('-');
    s += "0.";
    s += d->digits;
    s.push_back('e');
    s += WholeText(d->exponent);

    T value{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars says the same for overflow and for underflow to zero;
        // a positive exponent means a magnitude of at least 1.
        if (d->exponent > 0)
            return std::nullopt;
        return zero;
    }
    if (ec != std::errc{} || ptr != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Decimal> parseDecimal(std::string_view text)
{
    const auto ascii = toAscii(text);
    if (!ascii)
        return std::nullopt;
    std::string_view s = *ascii;
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);

    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        d.negative = s[i] == '-';
        ++i;
    }

    std::string mantissa;
    std::size_t intCount = 0;
    while (i < s.size() && isDigit(s[i]))
        mantissa.push_back(s[i++]);
    intCount = mantissa.size();
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            mantissa.push_back(s[i++]);
    }
    if (mantissa.empty())
        return std::nullopt;

    std::int64_t written = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !isDigit(s[i]))
            return std::nullopt;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            // Saturate instead of overflowing; the remaining digits are still
            // consumed so the whole text is checked.
            if (written <= kExponentLimit / 10)
                written = written * 10 + (s[i] - '0');
            else
                written = kExponentLimit;
        }
        written = clampExponent(negativeExponent ? -written : written);
    }
    if (i != s.size())
        return std::nullopt;

    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos)
        return d; // zero: no digits, exponent 0, sign as written
    const std::size_t last = mantissa.find_last_not_of('0');
    d.digits = mantissa.substr(first, last - first + 1);

    // value = 0.mantissa × 10^(written + intCount); each leading zero shifts
    // the point one place right. Both counts are bounded by the text length,
    // far below what would push the sum out of int64.
    const auto shift = static_cast<std::int64_t>(intCount) - static_cast<std::int64_t>(first);
    d.exponent = clampExponent(written + shift);
    return d;
}

bool IsNumber(std::string_view text)
{
    return parseDecimal(text).has_value();
}

std::optional<float> ToSingle(std::string_view text)
{
    return toFloating<float>(text);
}

std::optional<double> ToDouble(std::string_view text)
{
    return toFloating<double>(text);
}

std::optional<std::int16_t> ToInt16(std::string_view text)
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    return toWhole<std::int16_t>(*d);
}

std::optional<std::int32_t> ToInt32(std::string_view text)
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    return toWhole<std::int32_t>(*d);
}

bool CheckNum(std::string_view text, float min, float max)
{
    const auto v = ToSingle(text);
    if (!v)
        return false; // not a number, or too large for single precision
    if (*v > max)
        return false;
    if (*v < min)
        return false;
    return true;
}

std::string WholeText(std::int64_t value)
{
    char buffer[24];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // 24 characters hold every int64
    return std::string(buffer, ptr);
}

std::string GroupedText(std::int64_t value)
{
    // Unsigned negation keeps INT64_MIN defined.
    const std::uint64_t magnitude = value < 0
        ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
        : static_cast<std::uint64_t>(value);
    char buffer[24];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    (void)ec;
    std::string digits(buffer, ptr);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');

    std::string out;
    if (value < 0)
        out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string CountText(std::int32_t count)
{
    return WholeText(count) + "点";
}

std::optional<std::string> TotalText(std::int32_t count, std::int32_t amount)
{
    const auto total = checkedMul<std::int32_t>(count, amount);
    if (!total)
        return std::nullopt;
    return GroupedText(*total) + "円";
}

} // namespace mamekazoe
