// Runs the fuzz target without libFuzzer: a fixed seed corpus, then
// pseudo-random texts from a fixed seed, so every test run checks the same
// inputs. An optional argument sets the number of random inputs.
// With --corpus DIR it instead replays every file in DIR, the corpus that
// libFuzzer grew and minimised.
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using namespace std::string_literals;

std::vector<std::string> seedCorpus()
{
    std::vector<std::string> seeds = {
        "", " ", "\t", "\xE3\x80\x80", "2.5", "\xEF\xBC\x91\xEF\xBC\x98",
        "\xE3\x80\x80" "18" "\xE3\x80\x80", " \t18\t ", "1e99999999999999999999",
        "-1e99999999999999999999", "1e-99999999999999999999", "-0", "+0", "0", "-0.0e-5",
        ".5", "5.", ".", "-", "+", "e5", "1e", "1e+", "1e-", "5.e3", ".e3", "+.5", "-.5",
        // Rounding: halves go to the even neighbour, more than a half goes up.
        "0.5", "1.5", "-0.5", "-1.5", "2.5000000000000001", "2.4999999999999999",
        "0.50000000000000000000000001", "0.49999999999999999999999999",
        // Edges of the 16- and 32-bit types.
        "32767", "32767.4999", "32767.5", "32766.5", "32768", "-32768", "-32768.5",
        "-32768.50001", "-32769", "2147483647", "2147483647.5", "2147483646.5", "2147483648",
        "-2147483648", "-2147483648.5", "-2147483648.5000001", "-2147483649",
        "999999999999999999.5", "9999999999999999999", "-9999999999999999999.4",
        "123456789012345678901234567890", "1e18", "-1e18", "1e19",
        // Edges of float and double: largest, halfway to overflow, smallest subnormal.
        "3.4028234663852886e38", "3.40282356779733661637539395458142568448e38",
        "3.40282356779733661637539395458142568447e38", "3.5e38", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e308", "1e309", "-1e309", "4.9406564584124654e-324",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "1.401298464324817e-45",
        "7.006492321624085e-46", "7.006492321624086e-46", "1e-40", "1e-400", "-1e-400",
        "1e400",
        // Just above 1 + 2^-24, halfway between two floats: rounding through
        // double first would land on the half and then on 1.
        "1.0000000596046447753906250001",
        // Exponents at and beyond int64, leading and trailing zeros.
        "1e-9223372036854775808", "1e9223372036854775807",
        "9223372036854775807e9223372036854775807", "0.000001e-9223372036854775807",
        "0000000000000000000000000000001", "1000000000000000000000000000000e-30",
        "0.0000000000000000000000000000000e999999999999999999999999",
        // The ranges the calculators check.
        "2", "18", "18.0000001", "18.000001", "1.9999999", "100", "99.999", "99000",
        "99000.001", "99000.01", "17", "16", "16.5",
        // Full-width forms, alone and mixed with ASCII.
        "\xEF\xBC\x91\xEF\xBD\x85\xEF\xBC\x91", "\xEF\xBC\x91\xEF\xBC\xA5\xEF\xBC\x8D\xEF\xBC\x91",
        "\xEF\xBC\x8D\xEF\xBC\x95", "\xEF\xBC\x8B\xEF\xBC\x95", "\xEF\xBC\x8E\xEF\xBC\x95",
        "1\xEF\xBC\x8E" "5", "\xE3\x80\x80\xE3\x80\x80-1\xE3\x80\x80",
        // Not numbers.
        "1 2", "1..2", "1e5.5", "--1", "+-1", "1e--1", "1e+-1", "0x10", "inf", "nan",
        "infinity", "1,000", "1\n", "\n1", "1\r", "\v1", "\f1", "1f", "1d",
        // Neighbours of the accepted forms: ， ： ｆ − and 、 next to U+3000.
        "1\xEF\xBC\x8C" "000", "\xEF\xBC\x8C", "\xEF\xBC\x9A", "\xEF\xBD\x86", "\xE2\x88\x92" "1",
        "1\xE3\x80\x81", "\xE3\x80\x81" "1",
        // Invalid or truncated UTF-8.
        "\xFF", "\x80", "\xE3\x80", "\xEF\xBC", "\xEF", "1\xEF\xBC", "\xEF\xBC" "5",
        "\xC0\xB1", "\xE3\x80\x80\x80", "\xF0\x9F\x90\x8E",
        "1\0"s, "\0"s, "\xEF\xBC\x91\0"s,
        // Result texts: 46341² just overflows, 46340² just fits, INT32_MIN × -1.
        "\x00\x00\xB5\x05\x00\x00\x00\xB5\x05\x00"s, "\x00\x00\xB5\x04\x00\x00\x00\xB5\x04\x00"s,
        "\x80\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00"s,
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\x00\x00\x00"s,
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00"s,
    };
    seeds.push_back(std::string(5000, '0') + "1");
    seeds.push_back("0." + std::string(400, '0') + "1e400");
    seeds.push_back(std::string(300, '9') + "e-300");
    // Halfway between two doubles (1 + 2^-53) and two floats (1 + 2^-24),
    // decided by a digit past the first thousand.
    for (const char* half : {"1.00000000000000011102230246251565404236316680908203125",
                             "1.000000059604644775390625"}) {
        const std::string past = std::string(half).append(1000, '0').append("1");
        seeds.push_back(half);
        seeds.push_back(past);
        seeds.push_back(std::string(1, '-').append(past));
    }
    return seeds;
}

// The pieces a generated text is made of, ASCII and full-width.
constexpr std::array<std::string_view, 3> kBlanks{" ", "\t", "\xE3\x80\x80"};
constexpr std::array<std::string_view, 5> kSigns{"", "+", "-", "\xEF\xBC\x8B", "\xEF\xBC\x8D"};
constexpr std::array<std::string_view, 2> kPoints{".", "\xEF\xBC\x8E"};
constexpr std::array<std::string_view, 4> kExponents{"e", "E", "\xEF\xBD\x85", "\xEF\xBC\xA5"};
// The last few are near misses: a lone lead pair, ， 、 and a letter.
constexpr std::array<std::string_view, 24> kTokens{
    "0", "1", "5", "9", "\xEF\xBC\x90", "\xEF\xBC\x95", "\xEF\xBC\x99", ".", "\xEF\xBC\x8E",
    "+", "-", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "e", "E", "\xEF\xBD\x85", "\xEF\xBC\xA5", " ",
    "\t", "\xE3\x80\x80", "\xEF\xBC", "\xEF\xBC\x8C", "\xE3\x80\x81", "x"};
constexpr std::array<std::string_view, 12> kEdges{
    "32767", "32768", "32766", "2147483647", "2147483648", "2147483646", "0", "1", "2",
    "17", "18", "99000"};
constexpr std::array<std::string_view, 8> kFractions{
    "", ".5", ".49999999999999999999", ".50000000000000000001", ".4", ".6", ".0", ".5000"};

class Generator {
public:
    std::string next()
    {
        const unsigned kind = below(20);
        std::string text;
        if (kind == 0)
            text = randomBytes();
        else if (kind <= 2)
            text = randomTokens();
        else if (kind <= 5)
            text = edge();
        else
            text = number();
        if (below(4) == 0)
            mutate(text);
        return text;
    }

private:
    // Plain modulo rather than a distribution: mt19937's output is fixed by
    // the standard, a distribution's is not, so the inputs are the same with
    // every standard library.
    unsigned below(unsigned n) { return static_cast<unsigned>(m_rng() % n); }

    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& from)
    {
        return from[below(N)];
    }

    std::string randomBytes()
    {
        std::string s(below(24), '\0');
        for (char& c : s)
            c = static_cast<char>(below(256));
        return s;
    }

    std::string randomTokens()
    {
        std::string s;
        for (unsigned n = below(12); n > 0; --n)
            s += pick(kTokens);
        return s;
    }

    // Digits that favour 0, 5 and 9, where roundings and carries turn.
    void digits(std::string& s, unsigned count, unsigned width)
    {
        static constexpr std::string_view favoured = "0590";
        for (unsigned i = 0; i < count; ++i) {
            const auto d = static_cast<char>(below(3) == 0 ? favoured[below(4)] : '0' + below(10));
            const bool wide = width == 1 || (width == 2 && below(2) == 0);
            if (wide)
                s += "\xEF\xBC";
            s.push_back(wide ? static_cast<char>(0x90 + (d - '0')) : d);
        }
    }

    unsigned length()
    {
        const unsigned r = below(16);
        return r < 12 ? r % 4 : below(26);
    }

    void blanks(std::string& s)
    {
        for (unsigned n = below(3) == 0 ? below(3) : 0; n > 0; --n)
            s += pick(kBlanks);
    }

    std::string number()
    {
        const unsigned width = below(4) == 0 ? below(3) : 0; // 0 ASCII, 1 full-width, 2 mixed
        std::string s;
        blanks(s);
        s += pick(kSigns);
        digits(s, length(), width);
        if (below(2) == 0) {
            s += width == 0 ? "." : pick(kPoints);
            digits(s, length(), width);
        }
        if (below(3) == 0) {
            s += width == 0 ? kExponents[below(2)] : pick(kExponents);
            s += kSigns[below(3)];
            digits(s, below(8) == 0 ? below(25) + 1 : below(3) + 1, width);
        }
        blanks(s);
        return s;
    }

    // Values next to the integer limits and the checked ranges.
    std::string edge()
    {
        std::string s(below(2) == 0 ? "-" : "");
        s += pick(kEdges);
        s += pick(kFractions);
        if (below(4) == 0) {
            // The same value moved through the exponent: 3276.75e1 and so on.
            const unsigned shift = below(5);
            const auto point = s.find('.');
            std::string moved = s;
            if (point != std::string::npos)
                moved.erase(point, 1);
            const std::size_t at = (point == std::string::npos ? moved.size() : point);
            if (at > shift && moved[at - shift - 1] != '-') {
                moved.insert(at - shift, 1, '.');
                char exponent[8];
                const auto result = std::to_chars(exponent, exponent + sizeof exponent, shift);
                s = moved + "e" + std::string(exponent, result.ptr);
            }
        }
        return s;
    }

    void mutate(std::string& s)
    {
        const std::size_t at = s.empty() ? 0 : below(static_cast<unsigned>(s.size()) + 1);
        switch (below(4)) {
        case 0:
            s.insert(at, 1, static_cast<char>(below(256)));
            break;
        case 1:
            if (at < s.size())
                s.erase(at, 1);
            break;
        case 2:
            s.insert(at, pick(kTokens));
            break;
        default:
            if (at < s.size())
                s[at] = static_cast<char>(below(256));
            break;
        }
    }

    std::mt19937 m_rng{20240601};
};

bool run(const std::string& text)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return mamekazoe::IsNumber(text);
}

// A missing or empty directory fails: replaying nothing would pass
// without checking anything.
int replay(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (ec) {
        std::fprintf(stderr, "cannot read corpus %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    if (files.empty()) {
        std::fprintf(stderr, "corpus %s holds no files\n", dir.string().c_str());
        return 1;
    }
    // Sorted, so a failure turns up at the same input on every run.
    std::sort(files.begin(), files.end());
    long numbers = 0;
    std::size_t bytes = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
            return 1;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        numbers += run(text) ? 1 : 0;
        bytes += text.size();
    }
    std::printf("%zu files (%zu bytes), %ld numbers\n", files.size(), bytes, numbers);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--corpus")
        return replay(argv[2]);
    long random = 40000;
    if (argc > 1) {
        const std::string_view arg = argv[1];
        const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), random);
        if (ec != std::errc{} || ptr != arg.data() + arg.size() || random < 0) {
            std::fprintf(stderr, "usage: %s [number of random inputs] | --corpus DIR\n", argv[0]);
            return 2;
        }
    }

    long inputs = 0;
    long numbers = 0;
    for (const std::string& seed : seedCorpus()) {
        numbers += run(seed) ? 1 : 0;
        ++inputs;
    }
    Generator generator;
    for (long i = 0; i < random; ++i) {
        numbers += run(generator.next()) ? 1 : 0;
        ++inputs;
    }
    std::printf("%ld inputs, %ld numbers\n", inputs, numbers);
    return 0;
}
