#include "core/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace mamekazoe {
namespace {

using namespace std::string_view_literals;

// One text read by every rule: whether it is a number, the two ranges the
// windows check, and the two whole-number readings.
struct ReadingCase {
    const char* name;
    // A view carries its own length, so a row can hold a NUL. As a plain pointer "18\0" would end
    // early and read as 18, hence the sv suffix on such rows.
    std::string_view text;
    bool number;
    bool fieldSize; // CheckNum(text, 2, 18)
    bool amount;    // CheckNum(text, 100, 99000)
    // Empty when the text is no number or when the rounded value leaves the type, so 99001 has an
    // int32 reading but no int16 one.
    std::optional<std::int16_t> int16;
    std::optional<std::int32_t> int32;
};

// Prints the text rather than the row name. GoogleTest finds it by argument-dependent lookup, so
// it has to stay in the namespace of ReadingCase.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumbersReading : public testing::TestWithParam<ReadingCase> {};

// The results do not follow from one another: 1.9 lies below the field range yet reads as 2, and
// 18.4 lies above it yet reads as 18. A whole-number reading therefore cannot stand in for the
// range check.
TEST_P(NumbersReading, AllRulesAgree)
{
    const ReadingCase& c = GetParam();
    EXPECT_EQ(IsNumber(c.text), c.number);
    EXPECT_EQ(CheckNum(c.text, 2, 18), c.fieldSize);
    EXPECT_EQ(CheckNum(c.text, 100, 99000), c.amount);
    EXPECT_EQ(ToInt16(c.text), c.int16);
    EXPECT_EQ(ToInt32(c.text), c.int32);
}

// Converts to an empty optional of whichever column it stands in.
constexpr auto none = std::nullopt;
// The minimum cannot be written as one int literal: -2147483648 is a minus applied to 2147483648,
// which is above the int maximum.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

const ReadingCase kReadingCases[] = {
    // name                         text                       num    2..18  100..99000 int16   int32
    {"FieldSizeLow", "2", true, true, false, 2, 2},
    {"FieldSizeHigh", "18", true, true, false, 18, 18},
    {"BelowFieldSize", "1", true, false, false, 1, 1},
    {"AboveFieldSize", "19", true, false, false, 19, 19},
    {"HalfPassesAndReadsEven", "2.5", true, true, false, 2, 2},
    {"HalfRoundsUpToEven", "3.5", true, true, false, 4, 4},
    {"SeventeenAndHalf", "17.5", true, true, false, 18, 18},
    {"JustBelowTwo", "1.9", true, false, false, 2, 2},
    {"JustAboveEighteen", "18.4", true, false, false, 18, 18},
    {"RoundsToEighteenInSingle", "18.0000001", true, true, false, 18, 18},
    {"UnderHalfUlpAboveEighteen", "18.0000009", true, true, false, 18, 18},
    {"OverHalfUlpAboveEighteen", "18.000001", true, false, false, 18, 18},
    {"RoundsToTwoInSingle", "1.99999999", true, true, false, 2, 2},
    {"StaysBelowTwoInSingle", "1.9999999", true, false, false, 2, 2},
    {"AmountHalfDown", "150.5", true, false, true, 150, 150},
    {"AmountHalfUp", "151.5", true, false, true, 152, 152},
    {"BelowAmount", "99", true, false, false, 99, 99},
    {"AboveAmount", "99001", true, false, false, none, 99001},
    {"AmountLow", "100", true, false, true, 100, 100},
    {"AmountHigh", "99000", true, false, true, none, 99000},
    {"RoundsToAmountHighInSingle", "99000.003", true, false, true, none, 99000},
    {"StaysAboveAmountHighInSingle", "99000.004", true, false, false, none, 99000},
    {"Empty", "", false, false, false, none, none},
    {"OnlyBlanks", "  ", false, false, false, none, none},
    {"Letters", "abc", false, false, false, none, none},
    {"Exponent", "1e1", true, true, false, 10, 10},
    {"FractionWithCapitalExponent", "1.8E1", true, true, false, 18, 18},
    {"SignedExponent", "+2E+0", true, true, false, 2, 2},
    {"NegativeExponent", "180e-1", true, true, false, 18, 18},
    {"NegativeZero", "-0", true, false, false, 0, 0},
    {"LeadingPoint", ".5", true, false, false, 0, 0},
    {"TrailingPoint", "5.", true, true, false, 5, 5},
    {"JustOverHalfBelowOne", ".51", true, false, false, 1, 1},
    {"NegativeHalfToEven", "-2.5", true, false, false, -2, -2},
    {"NegativeUnderHalf", "-0.4", true, false, false, 0, 0},
    {"LeadingZeros", "0018.000", true, true, false, 18, 18},
    {"LonePoint", ".", false, false, false, none, none},
    {"LoneSign", "-", false, false, false, none, none},
    {"DoubleSign", "--2", false, false, false, none, none},
    {"ExponentWithoutDigits", "1e", false, false, false, none, none},
    {"ExponentSignWithoutDigits", "1e+", false, false, false, none, none},
    {"ExponentWithoutMantissa", "e5", false, false, false, none, none},
    {"FractionalExponent", "1e1.5", false, false, false, none, none},
    {"TwoPoints", "1.2.3", false, false, false, none, none},
    {"ThousandsSeparator", "1,000", false, false, false, none, none},
    {"YenSign", "¥100", false, false, false, none, none},
    {"TrailingYen", "100円", false, false, false, none, none},
    {"Hexadecimal", "0x10", false, false, false, none, none},
    {"Infinity", "inf", false, false, false, none, none},
    {"NotANumber", "nan", false, false, false, none, none},
    {"BlanksAround", "  18 ", true, true, false, 18, 18},
    {"InnerBlank", "1 8", false, false, false, none, none},
    {"BlankAfterSign", "- 2", false, false, false, none, none},
    {"EmbeddedNul", "18\0"sv, false, false, false, none, none},
    {"FullWidthDigits", "１８", true, true, false, 18, 18},
    {"FullWidthPoint", "１８．０", true, true, false, 18, 18},
    {"FullWidthMinus", "－２", true, false, false, -2, -2},
    {"FullWidthPlus", "＋２", true, true, false, 2, 2},
    {"FullWidthExponent", "１ｅ１", true, true, false, 10, 10},
    {"FullWidthCapitalExponent", "１Ｅ＋１", true, true, false, 10, 10},
    {"MixedWidths", "1８.５", true, false, false, 18, 18},
    {"IdeographicSpaces", "　18　", true, true, false, 18, 18},
    {"TabAndSpace", "\t18 ", true, true, false, 18, 18},
    {"FullWidthComma", "１，０００", false, false, false, none, none},
    {"TruncatedFullWidthDigit", "1\xEF\xBC"sv, false, false, false, none, none},
    {"TruncatedIdeographicSpace", "18\xE3\x80"sv, false, false, false, none, none},
    {"StrayContinuationByte", "1\x91" "8"sv, false, false, false, none, none},
    {"HugeExponent", "1e99999999999999999999", true, false, false, none, none},
    {"TinyExponent", "1e-99999999999999999999", true, false, false, 0, 0},
    {"ZeroWithHugeExponent", "0e99999999999999999999", true, false, false, 0, 0},
    {"Int16HalfAboveMax", "32767.5", true, false, true, none, 32768},
    {"Int16JustAboveMax", "32768", true, false, true, none, 32768},
    {"Int16Max", "32767", true, false, true, 32767, 32767},
    {"Int16HalfBelowMinToEven", "-32768.5", true, false, false, -32768, -32768},
    {"Int16OverHalfBelowMin", "-32768.50001", true, false, false, none, -32769},
    {"Int16JustBelowMin", "-32769", true, false, false, none, -32769},
    {"Int32Max", "2147483647", true, false, false, none, 2147483647},
    {"Int32HalfAboveMax", "2147483647.5", true, false, false, none, none},
    {"Int32HalfBelowMaxToEven", "2147483646.5", true, false, false, none, 2147483646},
    {"Int32Min", "-2147483648", true, false, false, none, kInt32Min},
    {"Int32HalfBelowMinToEven", "-2147483648.5", true, false, false, none, kInt32Min},
    {"Int32OverHalfBelowMin", "-2147483648.5000001", true, false, false, none, none},
    {"Int32JustBelowMin", "-2147483649", true, false, false, none, none},
    {"Int32MaxAsExponent", "2.147483647e9", true, false, false, none, 2147483647},
    {"FarAboveInt32", "1e19", true, false, false, none, none},
    {"JustOverHalf", "2.5000000000000001", true, true, false, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumbersReading, testing::ValuesIn(kReadingCases),
                         [](const testing::TestParamInfo<ReadingCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores
                             // here, so the texts themselves could not serve as test names.
                             return std::string(info.param.name);
                         });

// Readings whose deciding digit lies hundreds of places after the point:
// only a reading from the decimal digits gets these right.
TEST(NumbersLongText, RoundsFromEveryDigit)
{
    // Far more places than the 17 or so significant digits of a double, so a conversion through
    // double would lose a final 1 and see a tie.
    const std::string zeros(500, '0');
    // A final 1 after the zeros breaks the tie of 2.5 and gives 3. 3.4 followed by nines stays
    // below the half, though rounding in two steps would make it 3.5 and then 4. In the last two
    // rows the first significant digit sits 501 places after the point and e501 brings it back,
    // giving 1 and 1.5, and 1.5 rounds to 2.
    const struct {
        std::string text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"2.5" + zeros, 2},
        {"2.5" + zeros + "1", 3},
        {"3.4" + std::string(500, '9'), 3},
        {"1" + zeros, std::nullopt},
        {zeros + "17.5", 18},
        {"0." + zeros + "1e501", 1},
        {"0." + zeros + "15e501", 2},
    };
    for (const auto& c : cases) {
        // Traces only the start of the text and its length, as the texts run past 500 characters.
        SCOPED_TRACE(c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " chars)");
        EXPECT_TRUE(IsNumber(c.text));
        EXPECT_EQ(ToInt32(c.text), c.expected);
        // The expected values in this table fit 16 bits, so the cast loses nothing and both widths
        // must agree. A row with a larger value would need an int16 expectation of its own.
        const std::optional<std::int16_t> narrow =
            c.expected ? std::optional<std::int16_t>(static_cast<std::int16_t>(*c.expected))
                       : std::nullopt;
        EXPECT_EQ(ToInt16(c.text), narrow);
    }
}

struct DecimalCase {
    const char* name;
    std::string_view text;
    bool negative;
    // Significant digits only, without leading or trailing zeros.
    const char* digits;
    // Power of ten when the point stands before the first digit: 1200 is 0.12 * 10^4, so digits 12
    // and exponent 4.
    std::int64_t exponent;
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumbersDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(NumbersDecimal, Normalises)
{
    const DecimalCase& c = GetParam();
    const auto d = parseDecimal(c.text);
    // Has to stop the test on failure, because the lines below dereference d.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->negative, c.negative);
    EXPECT_EQ(d->digits, c.digits);
    EXPECT_EQ(d->exponent, c.exponent);
}

// 0.00120 is 0.12 * 10^-2, and 1.5e3 is 1500, hence digits 15 with exponent 4. A zero drops its
// written exponent, so 0e12 ends with exponent 0, but it keeps its sign. Leading zeros in an
// exponent do not make it large, however many there are: that row still means e1, and 10 is 0.1 *
// 10^2.
const DecimalCase kDecimalCases[] = {
    {"Whole", "1200", false, "12", 4},
    {"Fraction", "0.00120", false, "12", -2},
    {"Mixed", "-12.034", true, "12034", 2},
    {"ExponentShiftsPoint", "1.5e3", false, "15", 4},
    {"NegativeExponent", "250e-5", false, "25", -2},
    {"LeadingPoint", ".5", false, "5", 0},
    {"TrailingPoint", "5.", false, "5", 1},
    {"Zero", "000", false, "", 0},
    {"NegativeZero", "-0.0", true, "", 0},
    {"ZeroKeepsNoExponent", "0e12", false, "", 0},
    {"LeadingZerosInExponent", "1e0000000000000000000000001", false, "1", 2},
    {"FullWidth", "－１２．５ｅ１", true, "125", 3},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumbersDecimal, testing::ValuesIn(kDecimalCases),
                         [](const testing::TestParamInfo<DecimalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(NumbersDecimalExponent, SaturatesInsteadOfWrapping)
{
    // Exponents like these would wrap a 64-bit accumulator.
    constexpr std::int64_t kFar = 1'000'000'000;
    // Only a bound is checked, so the exact value at which the exponent saturates may change as
    // long as it stays beyond kFar. The 0.0001 row adds the shift from its leading zeros to an
    // exponent already at the limit, and the sum must not wrap round to a positive one.
    const struct {
        std::string_view text;
        bool large;
    } cases[] = {
        {"1e99999999999999999999", true},
        {"1e9223372036854775808", true},
        {"1e9000000000000000000", true},
        {"-1e+99999999999999999999999999999999", true},
        {"1e-99999999999999999999", false},
        {"1e-9223372036854775809", false},
        {"0.0001e-99999999999999999999", false},
        {"１ｅ－９９９９９９９９９９９９９９９９９９９９９", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto d = parseDecimal(c.text);
        ASSERT_TRUE(d.has_value());
        // Each text has a single significant digit, which must come through whatever the size of
        // the exponent.
        EXPECT_EQ(d->digits, "1");
        if (c.large)
            EXPECT_GE(d->exponent, kFar);
        else
            EXPECT_LE(d->exponent, -kFar);
    }
}

// 1 followed by 100000 zeros is 0.1 * 10^100001. In the second text 100000 zeros stand between the
// point and the 7, which gives exponent -100000, and e-3 lowers it to -100003. Shifts of this size
// must stay exact, unlike the saturated exponents above.
TEST(NumbersDecimalExponent, KeepsShiftOfLongDigitStrings)
{
    const std::string zeros(100'000, '0');
    const auto big = parseDecimal("1" + zeros);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->digits, "1");
    EXPECT_EQ(big->exponent, 100'001);

    const auto small = parseDecimal("." + zeros + "7e-3");
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->digits, "7");
    EXPECT_EQ(small->exponent, -100'003);
}

struct FloatingCase {
    const char* name;
    std::string_view text;
    // Empty for text that is no number and for values too large for the type. Values too small for
    // it become a zero that keeps its sign.
    std::optional<float> single;
    std::optional<double> dbl;
};

void PrintTo(const FloatingCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Bit patterns, so that -0 and +0 differ.
std::optional<std::uint32_t> bits(std::optional<float> v)
{
    return v ? std::optional(std::bit_cast<std::uint32_t>(*v)) : std::nullopt;
}
std::optional<std::uint64_t> bits(std::optional<double> v)
{
    return v ? std::optional(std::bit_cast<std::uint64_t>(*v)) : std::nullopt;
}

class NumbersFloating : public testing::TestWithParam<FloatingCase> {};

TEST_P(NumbersFloating, RoundsToNearest)
{
    const FloatingCase& c = GetParam();
    // Bit patterns alone are hard to read in a failure message, so the value is added; an empty
    // result shows there as -1.
    EXPECT_EQ(bits(ToSingle(c.text)), bits(c.single)) << ToSingle(c.text).value_or(-1.0f);
    EXPECT_EQ(bits(ToDouble(c.text)), bits(c.dbl)) << ToDouble(c.text).value_or(-1.0);
}

// Smallest positive subnormal values; anything below half of them rounds to zero.
constexpr float kFloatTiny = std::numeric_limits<float>::denorm_min();
constexpr double kDoubleTiny = std::numeric_limits<double>::denorm_min();

// 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 16777216, while
// double holds it exactly; 2^53 + 1 is the same case for double. 3.4028235e38 rounds to FLT_MAX,
// but 3.4028236e38 lies more than half a step above it and overflows. 2e-324 is below half of the
// smallest double and gives 0. 2.5000000000000001 is 2.5 in both types, although ToInt32 reads the
// same text as 3.
const FloatingCase kFloatingCases[] = {
    {"Tenth", "0.1", 0.1f, 0.1},
    {"FullWidth", "－１８．５", -18.5f, -18.5},
    {"FloatMaxWritten", "3.4028235e38", FLT_MAX, 3.4028235e38},
    {"BeyondFloat", "3.5e38", none, 3.5e38},
    {"JustPastFloatRounding", "3.4028236e38", none, 3.4028236e38},
    {"DoubleMax", "1.7976931348623157e308", none, DBL_MAX},
    {"JustPastDoubleRounding", "1.7976931348623159e308", none, none},
    {"BeyondDouble", "1e309", none, none},
    {"NegativeBeyondDouble", "-1e309", none, none},
    {"FloatTieToEven", "16777217", 16777216.0f, 16777217.0},
    {"DoubleTieToEven", "9007199254740993", 9007199254740992.0f, 9007199254740992.0},
    {"JustOverHalfKeepsTwoAndHalf", "2.5000000000000001", 2.5f, 2.5},
    {"FloatSmallest", "1.4e-45", kFloatTiny, 1.4e-45},
    {"UnderFloat", "1e-50", 0.0f, 1e-50},
    {"NegativeUnderFloat", "-1e-50", -0.0f, -1e-50},
    {"DoubleSmallest", "4.9406564584124654e-324", 0.0f, kDoubleTiny},
    {"UnderDouble", "2e-324", 0.0f, 0.0},
    {"NegativeZero", "-0", -0.0f, -0.0},
    {"HugeExponent", "1e99999999999999999999", none, none},
    {"TinyExponent", "-1e-99999999999999999999", -0.0f, -0.0},
    {"NotANumber", "1,5", none, none},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumbersFloating, testing::ValuesIn(kFloatingCases),
                         [](const testing::TestParamInfo<FloatingCase>& info) {
                             return std::string(info.param.name);
                         });

// The int64 minimum has no positive counterpart in the type, so negating it before writing the
// digits would overflow; the last row fixes the right text for it.
TEST(NumbersWholeText, DigitsWithoutGrouping)
{
    const struct {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {15, "15"},
        {4896, "4896"},
        {-7, "-7"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WholeText(c.value), c.expected);
    }
}

// Padding counts digits only, so -5 becomes -005 with the sign in front, and -100 gets no comma
// after its sign. Groups are cut from the right: 81600 splits into 81 and 600. Both int64 limits
// must come out in full.
TEST(NumbersGroupedText, AtLeastThreeDigitsGroupedByThree)
{
    const struct {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "000"},
        {5, "005"},
        {42, "042"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1500, "1,500"},
        {81600, "81,600"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {484704000, "484,704,000"},
        {-5, "-005"},
        {-100, "-100"},
        {-1500, "-1,500"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GroupedText(c.value), c.expected);
    }
}

// Counts are written without commas or padding, unlike the totals: 4896点, and 0点 rather than 000点.
TEST(NumbersCountText, DigitsAndTen)
{
    const struct {
        std::int32_t count;
        const char* expected;
    } cases[] = {
        {0, "0点"},
        {15, "15点"},
        {4896, "4896点"},
        {-1, "-1点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CountText(c.count), c.expected);
    }
    // The suffix is U+70B9 in UTF-8, whatever the source encoding.
    EXPECT_EQ(CountText(1), "1\xE7\x82\xB9");
}

// The product has to fit int32, or there is no text: 46340 * 46340 = 2147395600 fits, 46341 *
// 46341 = 2147488281 does not, and the int32 minimum times -1 is 2147483648, one more than the
// maximum. Either factor may be negative, and a count of 0 gives the padded 000円.
TEST(NumbersTotalText, GroupedProductAndYen)
{
    const struct {
        std::int32_t count;
        std::int32_t amount;
        std::optional<std::string> expected;
    } cases[] = {
        {0, 100, "000円"},
        {1, 100, "100円"},
        {15, 100, "1,500円"},
        {816, 100, "81,600円"},
        {4896, 99000, "484,704,000円"},
        {-3, 500, "-1,500円"},
        {3, -500, "-1,500円"},
        {46340, 46340, "2,147,395,600円"},
        {std::numeric_limits<std::int32_t>::max(), 1, "2,147,483,647円"},
        {4896, 1000000, std::nullopt},
        {46341, 46341, std::nullopt},
        {kInt32Min, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.amount));
        EXPECT_EQ(TotalText(c.count, c.amount), c.expected);
    }
    // The suffix is U+5186 in UTF-8, whatever the source encoding.
    EXPECT_EQ(TotalText(1, 100), "100\xE5\x86\x86");
}

} // namespace
} // namespace mamekazoe
