#pragma once
// Reading numbers from field texts and writing the result texts.
//
// Every reading goes through one parser (parseDecimal), so the range check
// and the conversions agree on what is a number. Roundings are made from the
// decimal value as written, never through an intermediate double.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mamekazoe {

// A number as written: (-1)^negative × 0.digits × 10^exponent.
// digits holds the significant digits without leading or trailing zeros;
// it is empty for zero (exponent is then 0).
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// The one parser. Accepts an optional sign, digits with at most one decimal
// point (at least one digit), and an optional exponent (e or E, optional
// sign, digits); full-width forms of digits, sign, point and exponent letter
// are read as their ASCII twins, and blanks (space, tab, U+3000) may stand
// before and after. Anything else, the empty text included, is not a number.
std::optional<Decimal> parseDecimal(std::string_view text);

bool IsNumber(std::string_view text);

// Nearest representable value; no value when the magnitude is too large for
// the type. Values too small for the type round to (signed) zero.
std::optional<float> ToSingle(std::string_view text);
std::optional<double> ToDouble(std::string_view text);

// Nearest whole number, halves to the even neighbour; no value when the text
// is not a number or the rounded value leaves the type's range.
std::optional<std::int16_t> ToInt16(std::string_view text);
std::optional<std::int32_t> ToInt32(std::string_view text);

// True when text is a number whose single-precision value lies in [min, max].
bool CheckNum(std::string_view text, float min, float max);

// Decimal digits with a leading minus when negative; no grouping.
std::string WholeText(std::int64_t value);

// The "#,000" pattern: at least three digits, zero-padded, grouped by three.
std::string GroupedText(std::int64_t value);

// count followed by "点".
std::string CountText(std::int32_t count);

// count × amount in 32-bit arithmetic, "#,000", followed by "円";
// no value when the product overflows.
std::optional<std::string> TotalText(std::int32_t count, std::int32_t amount);

} // namespace mamekazoe
