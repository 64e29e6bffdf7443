// Fuzz target for the number reader. The bytes are a field text; every
// reading of it must agree with the others, with rewrites of the text that
// keep its value (blanks, full-width forms, sign, exponent), and with the C
// library's own decimal conversion. The first bytes also feed the result
// texts. A broken invariant prints the input in hex and aborts.
#include "core/numbers.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

using namespace mamekazoe;

namespace {

std::string_view g_input;

void printHex(const char* label, std::string_view bytes)
{
    std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
    for (const char c : bytes)
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    std::fputc('\n', stderr);
}

[[noreturn]] void fail(const char* what, int line, std::string_view text)
{
    std::fprintf(stderr, "numbers_fuzz.cpp:%d: check failed: %s\n", line, what);
    printHex("input", g_input);
    if (text != g_input)
        printHex("derived text", text);
    std::abort();
}

#define CHECK(cond, text)                                                                          \
    do {                                                                                           \
        if (!(cond))                                                                               \
            fail(#cond, __LINE__, (text));                                                         \
    } while (false)

// The ranges the calculators hand to CheckNum.
struct Range {
    float min;
    float max;
};
constexpr std::array<Range, 5> kRanges{{{2, 18}, {100, 99000}, {1, 17}, {2, 17}, {1, 16}}};

struct Readings {
    bool isNumber = false;
    std::optional<Decimal> decimal;
    std::optional<float> single;
    std::optional<double> dbl;
    std::optional<std::int16_t> i16;
    std::optional<std::int32_t> i32;
    std::array<bool, kRanges.size()> inRange{};
    unsigned ranges = 0; // bit i set when inRange[i] was read
};

constexpr unsigned kAllRanges = (1u << kRanges.size()) - 1;

Readings readAll(std::string_view text, unsigned ranges)
{
    Readings r;
    r.ranges = ranges;
    r.isNumber = IsNumber(text);
    r.decimal = parseDecimal(text);
    r.single = ToSingle(text);
    r.dbl = ToDouble(text);
    r.i16 = ToInt16(text);
    r.i32 = ToInt32(text);
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        if (ranges & (1u << i))
            r.inRange[i] = CheckNum(text, kRanges[i].min, kRanges[i].max);
    }
    return r;
}

bool sameDecimal(const Decimal& a, const Decimal& b)
{
    return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

bool sameDecimal(const std::optional<Decimal>& a, const std::optional<Decimal>& b)
{
    return a.has_value() == b.has_value() && (!a || sameDecimal(*a, *b));
}

// Bitwise, so that -0 and +0 differ.
template <typename F>
bool sameFloating(const std::optional<F>& a, const std::optional<F>& b)
{
    using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    return a.has_value() == b.has_value()
        && (!a || std::bit_cast<Bits>(*a) == std::bit_cast<Bits>(*b));
}

// Compares the ranges both have read.
bool sameReadings(const Readings& a, const Readings& b)
{
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        if ((a.ranges & b.ranges & (1u << i)) && a.inRange[i] != b.inRange[i])
            return false;
    }
    return a.isNumber == b.isNumber && sameDecimal(a.decimal, b.decimal)
        && sameFloating(a.single, b.single) && sameFloating(a.dbl, b.dbl) && a.i16 == b.i16
        && a.i32 == b.i32;
}

// Re-reading every rewrite of every input in full would make the smoke run
// too slow in a Debug build, so each input picks one rewrite, one rendering
// and one range from its hash; across inputs all of them are exercised.
struct Choice {
    unsigned rewrite;
    unsigned rendering;
    unsigned ranges; // one bit
    unsigned pads;
    std::size_t shift;
};

// The blanks and ASCII characters a number may hold; any other ASCII byte
// rejects the text.
bool isNumberAscii(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'
        || c == ' ' || c == '\t';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The UTF-8 full-width twin of c, or c itself when it has none (hence the
// reference: that view points at c).
std::string_view wideForm(const char& c)
{
    switch (c) {
    case '0': return "\xEF\xBC\x90";
    case '1': return "\xEF\xBC\x91";
    case '2': return "\xEF\xBC\x92";
    case '3': return "\xEF\xBC\x93";
    case '4': return "\xEF\xBC\x94";
    case '5': return "\xEF\xBC\x95";
    case '6': return "\xEF\xBC\x96";
    case '7': return "\xEF\xBC\x97";
    case '8': return "\xEF\xBC\x98";
    case '9': return "\xEF\xBC\x99";
    case '+': return "\xEF\xBC\x8B";
    case '-': return "\xEF\xBC\x8D";
    case '.': return "\xEF\xBC\x8E";
    case 'E': return "\xEF\xBC\xA5";
    case 'e': return "\xEF\xBD\x85";
    case ' ': return "\xE3\x80\x80";
    default: return {&c, 1};
    }
}

std::string widen(std::string_view text, bool digitsOnly)
{
    std::string out;
    for (const char& c : text) {
        if (digitsOnly && !(c >= '0' && c <= '9'))
            out.push_back(c);
        else
            out += wideForm(c);
    }
    return out;
}

// The ASCII twin of a text made of accepted characters only; no value as
// soon as anything else appears.
std::optional<std::string> narrow(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            if (!isNumberAscii(text[i]))
                return std::nullopt;
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view three = text.substr(i, 3);
        char found = 0;
        if (three == "\xE3\x80\x80")
            found = ' ';
        for (const char& c : std::string_view("0123456789+-.Ee")) {
            if (three == wideForm(c))
                found = c;
        }
        if (found == 0)
            return std::nullopt;
        out.push_back(found);
        i += 3;
    }
    return out;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string decimalText(std::int64_t v)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::uint64_t hashBytes(std::string_view bytes)
{
    std::uint64_t h = 1469598103934665603u; // FNV-1a
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return h;
}

void checkNotNumber(const Readings& r, std::string_view text)
{
    CHECK(!r.decimal, text);
    CHECK(!r.single && !r.dbl && !r.i16 && !r.i32, text);
    for (const bool in : r.inRange)
        CHECK(!in, text);
}

void checkNormalised(const Decimal& d, std::string_view text)
{
    for (const char c : d.digits)
        CHECK(c >= '0' && c <= '9', text);
    if (d.digits.empty()) {
        CHECK(d.exponent == 0, text);
    } else {
        CHECK(d.digits.front() != '0' && d.digits.back() != '0', text);
    }
    // Every significant digit is a character of the text.
    CHECK(d.digits.size() <= text.size(), text);
}

// A whole-number reading w against a floating reading f of the same text.
// Both round the same exact value x, and rounding to nearest is monotone,
// so every representable half k + 0.5 lies on the same side of f as of x
// unless f is that half.
template <typename Int, typename F>
void checkWholeAgainstFloating(const std::optional<Int>& w, const std::optional<F>& f,
                               std::string_view text)
{
    using L = std::numeric_limits<Int>;
    static_assert(std::numeric_limits<F>::digits >= L::digits + 2,
                  "every half up to max + 0.5 must be exact in F");
    if (!f) {
        CHECK(!w, text);
        return;
    }
    const double v = static_cast<double>(*f);
    const bool isHalf = v - std::floor(v) == 0.5;
    if (w) {
        const auto n = static_cast<double>(*w);
        if (isHalf)
            CHECK(n == std::floor(v) || n == std::ceil(v), text);
        else
            CHECK(n == std::round(v), text);
    } else {
        // x ≥ max + 0.5 (which rounds up, to even, out of range) or
        // x < min - 0.5 (min - 0.5 itself rounds to the even min).
        CHECK(v >= static_cast<double>(L::max()) + 0.5 || v <= static_cast<double>(L::min()) - 0.5,
              text);
    }
}

// Both floating readings round the same exact value, so the single one is
// one of the floats on either side of the double one.
void checkSingleAgainstDouble(const std::optional<float>& f, const std::optional<double>& d,
                              std::string_view text)
{
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (!d) {
        CHECK(!f, text);
        return;
    }
    if (std::fabs(*d) > kFloatMax) {
        CHECK(!f || std::fabs(static_cast<double>(*f)) == kFloatMax, text);
        return;
    }
    CHECK(f.has_value(), text);
    const auto nearest = static_cast<float>(*d);
    const float below = static_cast<double>(nearest) <= *d
        ? nearest
        : std::nextafter(nearest, -std::numeric_limits<float>::infinity());
    const float above = static_cast<double>(nearest) >= *d
        ? nearest
        : std::nextafter(nearest, std::numeric_limits<float>::infinity());
    CHECK(*f == below || *f == above, text);
    CHECK(std::signbit(*f) == std::signbit(*d), text);
}

// The readings of one text against each other.
void checkConsistent(const Readings& r, std::string_view text)
{
    CHECK(r.isNumber == r.decimal.has_value(), text);
    if (!r.isNumber) {
        checkNotNumber(r, text);
        return;
    }
    const Decimal& d = *r.decimal;
    checkNormalised(d, text);

    // ToInt16 is ToInt32 restricted to 16 bits.
    if (r.i32 && *r.i32 >= std::numeric_limits<std::int16_t>::min()
        && *r.i32 <= std::numeric_limits<std::int16_t>::max())
        CHECK(r.i16 && *r.i16 == *r.i32, text);
    else
        CHECK(!r.i16, text);

    checkWholeAgainstFloating(r.i32, r.dbl, text);
    checkWholeAgainstFloating(r.i16, r.dbl, text);
    checkWholeAgainstFloating(r.i16, r.single, text);
    checkSingleAgainstDouble(r.single, r.dbl, text);

    // An exact half (0.d…d5 × 10^e with e ≥ 0 and one digit after the
    // point) goes to the even neighbour.
    const auto count = static_cast<std::int64_t>(d.digits.size());
    if (r.i32 && !d.digits.empty() && d.exponent >= 0 && count == d.exponent + 1
        && d.digits.back() == '5')
        CHECK(*r.i32 % 2 == 0, text);

    if (r.dbl)
        CHECK(std::signbit(*r.dbl) == d.negative, text);
    if (r.single)
        CHECK(std::signbit(*r.single) == d.negative, text);
    if (d.digits.empty())
        CHECK(r.dbl && *r.dbl == 0 && r.single && *r.single == 0 && r.i32 == 0, text);

    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        const bool expected = r.single && *r.single >= kRanges[i].min && *r.single <= kRanges[i].max;
        CHECK(r.inRange[i] == expected, text);
    }
}

// Texts written from the Decimal alone read back as the same number.
void checkRenderings(const Readings& r, const Choice& choice)
{
    const Decimal& d = *r.decimal;
    const std::string sign = d.negative ? "-" : "";
    auto same = [&](const std::string& rendering) {
        CHECK(sameReadings(readAll(rendering, choice.ranges), r), rendering);
    };
    if (d.digits.empty()) {
        same(sign + (choice.rendering == 0 ? "0" : "0.000e7"));
        return;
    }
    constexpr std::int64_t kSane = 1'000'000'000'000'000; // far from any saturation
    if (d.exponent < -kSane || d.exponent > kSane)
        return;
    const auto count = static_cast<std::int64_t>(d.digits.size());
    if (choice.rendering == 0) {
        same(sign + "0." + d.digits + "e" + decimalText(d.exponent));
    } else if (choice.rendering == 1 || d.exponent < -40 || d.exponent > 40) {
        same(sign + d.digits + "E" + decimalText(d.exponent - count));
    } else {
        std::string positional;
        if (d.exponent <= 0)
            positional = "0." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
        else if (d.exponent < count)
            positional = d.digits.substr(0, static_cast<std::size_t>(d.exponent)) + "."
                + d.digits.substr(static_cast<std::size_t>(d.exponent));
        else
            positional = d.digits + std::string(static_cast<std::size_t>(d.exponent - count), '0');
        same(sign + positional);
    }
}

// Negating a number negates every reading; the one asymmetry is the whole
// types' extra negative value.
template <typename T>
void checkNegated(const std::optional<T>& pos, const std::optional<T>& neg, std::string_view text)
{
    if constexpr (std::is_integral_v<T>) {
        if (pos)
            CHECK(neg && *neg == -*pos, text);
        else
            CHECK(!neg || *neg == std::numeric_limits<T>::min(), text);
    } else {
        CHECK(pos.has_value() == neg.has_value(), text);
        if (pos)
            CHECK(sameFloating(std::optional<T>(-*pos), neg), text);
    }
}

void checkSign(const Readings& r, std::string_view ascii, const Choice& choice)
{
    const std::string_view trimmed = trimBlanks(ascii);
    std::string_view body = trimmed;
    if (!body.empty() && (body.front() == '+' || body.front() == '-'))
        body.remove_prefix(1);
    // Appended rather than "-" + body: GCC 12 -O3 warns (-Wrestrict) on that.
    auto withSign = [&](char sign) { return std::string(1, sign).append(body); };
    const Readings pos = readAll(body, choice.ranges);
    const std::string negText = withSign('-');
    const Readings neg = readAll(negText, choice.ranges);
    if (choice.rewrite == 0)
        CHECK(sameReadings(readAll(withSign('+'), choice.ranges), pos), body);
    CHECK(sameReadings(r, !trimmed.empty() && trimmed.front() == '-' ? neg : pos), trimmed);

    CHECK(pos.decimal && neg.decimal, negText);
    CHECK(!pos.decimal->negative && neg.decimal->negative, negText);
    CHECK(pos.decimal->digits == neg.decimal->digits, negText);
    CHECK(pos.decimal->exponent == neg.decimal->exponent, negText);
    checkNegated(pos.i16, neg.i16, negText);
    checkNegated(pos.i32, neg.i32, negText);
    checkNegated(pos.single, neg.single, negText);
    checkNegated(pos.dbl, neg.dbl, negText);
}

// The C library reads the same grammar on this alphabet (strtod would also
// take "inf", "nan" and hex, which need other letters; the locale stays
// "C") and rounds correctly, so it is an independent reading of the value.
void checkAgainstLibc(const Readings& r, std::string_view ascii, const Choice& choice)
{
    const std::string trimmed(trimBlanks(ascii));
    const char* begin = trimmed.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    const bool whole = !trimmed.empty() && end == begin + trimmed.size();
    CHECK(whole == r.isNumber, ascii);
    if (!r.isNumber)
        return;
    if (std::isinf(d))
        CHECK(!r.dbl, ascii);
    else
        CHECK(sameFloating(r.dbl, std::optional<double>(d)), ascii);
    const float f = std::strtof(begin, &end);
    if (std::isinf(f))
        CHECK(!r.single, ascii);
    else
        CHECK(sameFloating(r.single, std::optional<float>(f)), ascii);

    // The significant digits are the mantissa's digits without the zeros
    // at either end.
    std::string mantissa;
    for (const char c : trimmed) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9')
            mantissa.push_back(c);
    }
    const auto first = mantissa.find_first_not_of('0');
    const std::string digits = first == std::string::npos
        ? std::string()
        : mantissa.substr(first, mantissa.find_last_not_of('0') - first + 1);
    CHECK(r.decimal->digits == digits, ascii);
    CHECK(r.decimal->negative == (trimmed.front() == '-'), ascii);

    // Appending an exponent to a text without one scales by that power.
    if (trimmed.find_first_of("eE") == std::string::npos) {
        constexpr std::array<std::int64_t, 6> kShifts{1, -1, 7, -45, 400, 123'456'789'012};
        const std::int64_t k = kShifts[choice.shift % kShifts.size()];
        const std::string scaled = trimmed + "e" + decimalText(k);
        const auto s = parseDecimal(scaled);
        CHECK(s.has_value(), scaled);
        CHECK(s->negative == r.decimal->negative && s->digits == r.decimal->digits, scaled);
        CHECK(s->exponent == (digits.empty() ? 0 : r.decimal->exponent + k), scaled);
    }
}

// Rewrites that never change a reading, number or not.
void checkRewrites(const Readings& r, std::string_view text, const Choice& choice)
{
    constexpr std::array<std::string_view, 4> kPads{" ", "\t", "\xE3\x80\x80", " \t\xE3\x80\x80 "};
    std::string rewritten;
    switch (choice.rewrite) {
    case 0:
        rewritten = std::string(kPads[choice.pads % kPads.size()]) + std::string(text)
            + std::string(kPads[(choice.pads / kPads.size()) % kPads.size()]);
        break;
    case 1:
        rewritten = widen(text, true);
        break;
    case 2:
        rewritten = widen(text, false);
        break;
    default:
        rewritten = text;
        for (char& c : rewritten) {
            if (c == 'e')
                c = 'E';
            else if (c == 'E')
                c = 'e';
        }
        break;
    }
    CHECK(sameReadings(readAll(rewritten, choice.ranges), r), rewritten);
}

void checkText(std::string_view text)
{
    const std::uint64_t h = hashBytes(text);
    const Choice choice{static_cast<unsigned>(h % 4), static_cast<unsigned>((h >> 8) % 3),
                        1u << ((h >> 16) % kRanges.size()), static_cast<unsigned>((h >> 24) % 16),
                        static_cast<std::size_t>(h >> 32)};
    const Readings r = readAll(text, kAllRanges);
    checkConsistent(r, text);
    checkRewrites(r, text, choice);

    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && !isNumberAscii(c))
            CHECK(!r.isNumber, text);
    }

    const auto ascii = narrow(text);
    if (r.isNumber) {
        CHECK(ascii.has_value(), text);
        CHECK(sameReadings(readAll(*ascii, choice.ranges), r), *ascii);
        checkRenderings(r, choice);
        checkSign(r, *ascii, choice);
    }
    if (ascii)
        checkAgainstLibc(r, *ascii, choice);
}

// "#,000": an optional minus, groups of three digits after the first group
// of one to three, at least three digits, no padding beyond three.
void checkGrouped(std::string_view text, std::int64_t value)
{
    std::string_view rest = text;
    CHECK((!rest.empty() && rest.front() == '-') == (value < 0), text);
    if (value < 0)
        rest.remove_prefix(1);
    std::string digits;
    std::size_t group = 0;
    bool firstGroup = true;
    for (const char c : rest) {
        if (c == ',') {
            CHECK(firstGroup ? group >= 1 && group <= 3 : group == 3, text);
            firstGroup = false;
            group = 0;
            continue;
        }
        CHECK(c >= '0' && c <= '9', text);
        digits.push_back(c);
        ++group;
    }
    CHECK(group >= 1 && group <= 3 && (firstGroup || group == 3), text);
    CHECK(digits.size() >= 3 && (digits.size() == 3 || digits.front() != '0'), text);

    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    CHECK(ec == std::errc{} && ptr == digits.data() + digits.size(), text);
    const std::uint64_t expected = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    CHECK(magnitude == expected, text);
}

void checkWhole(std::string_view text, std::int64_t value)
{
    std::int64_t back = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    CHECK(ec == std::errc{} && ptr == text.data() + text.size() && back == value, text);
    // No padding, no "-0".
    const std::string_view magnitude = value < 0 ? text.substr(1) : text;
    CHECK(magnitude.front() != '0' || text == "0", text);
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A whole number from the bytes at `at`, shifted right by an amount the
// next byte chooses, so that small magnitudes and -1 turn up often.
template <typename T>
T wholeFrom(std::string_view bytes, std::size_t at)
{
    using U = std::make_unsigned_t<T>;
    auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    U raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw = static_cast<U>((raw << 8) | byte(at + i));
    const unsigned shift = byte(at + sizeof(T)) % (8 * sizeof(T));
    return static_cast<T>(static_cast<T>(raw) >> shift);
}

void checkResultTexts(std::string_view bytes)
{
    const auto count = wholeFrom<std::int32_t>(bytes, 0);
    const auto amount = wholeFrom<std::int32_t>(bytes, 5);
    const std::int64_t product = std::int64_t{count} * amount;
    const bool fits = product >= std::numeric_limits<std::int32_t>::min()
        && product <= std::numeric_limits<std::int32_t>::max();
    const auto total = TotalText(count, amount);
    CHECK(total.has_value() == fits, bytes);
    if (total) {
        CHECK(endsWith(*total, "円"), *total);
        checkGrouped(std::string_view(*total).substr(0, total->size() - 3), product);
    }

    const std::string countText = CountText(count);
    CHECK(endsWith(countText, "点"), countText);
    checkWhole(std::string_view(countText).substr(0, countText.size() - 3), count);

    const auto value = wholeFrom<std::int64_t>(bytes, 10);
    checkWhole(WholeText(value), value);
    checkGrouped(GroupedText(value), value);
    checkGrouped(GroupedText(product), product);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes reinterpreted as characters, as a field hands them over.
    g_input = std::string_view(reinterpret_cast<const char*>(data), size);
    checkText(g_input);
    checkResultTexts(g_input);
    return 0;
}
