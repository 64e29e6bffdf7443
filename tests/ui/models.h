#pragma once
// Models of the three calculators for the widget tests, written apart from
// the counting code they check: counts come from formulas in wide
// arithmetic or from listing the tickets one by one. Field texts are read
// with core/numbers.h, the one reading every field shares.
#include "core/numbers.h"
#include "ui/message.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>

namespace models {

using namespace Qt::Literals::StringLiterals;

// The messages of the calculators.
inline const QString kSizeMessage = u"頭数に誤りがあります"_s;
inline const QString kAmountMessage = u"金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"_s;
inline const QString kBoxSizeMessage = u"点数に間違いがあります。\r\n2～18の範囲でお願いします"_s;

// "#,000": at least three digits, grouped by three.
inline QString grouped(long long v)
{
    QString digits = QString::number(v < 0 ? -v : v).rightJustified(3, u'0');
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return (v < 0 ? u"-"_s : QString()) + digits;
}

inline std::optional<double> number(const QString& text)
{
    return mamekazoe::ToDouble(text.toStdString());
}

// The range check of the fields: the single-precision value in [lo, hi].
inline bool inRange(const QString& text, double lo, double hi)
{
    return mamekazoe::CheckNum(text.toStdString(), float(lo), float(hi));
}

// Nearest whole number, halves to even, within [lo, hi].
inline std::optional<long long> whole(const QString& text, long long lo, long long hi)
{
    const std::optional<std::int32_t> v = mamekazoe::ToInt32(text.toStdString());
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return *v;
}

// What the two result labels show for a count and an amount text.
struct Results {
    QString count;
    QString total;
    bool priced = false; // a total in yen is on show
};

inline Results results(std::optional<long long> count, const QString& amount)
{
    if (!count)
        return {u"エラー"_s, u"頭数を確認"_s, false};
    const QString countText = QString::number(*count) + u"点"_s;
    const std::optional<long long> price = whole(amount, INT32_MIN, INT32_MAX);
    const long long product = price ? *count * *price : 0;
    if (!price || product < INT32_MIN || product > INT32_MAX)
        return {countText, u"金額を確認"_s, false};
    return {countText, grouped(product) + u"円"_s, true};
}

// ---- Box ----------------------------------------------------------------

// The count of a box written out plainly, in wide arithmetic.
inline std::optional<long long> boxCount(int family, const QString& horses)
{
    const std::optional<std::int16_t> n = mamekazoe::ToInt16(horses.toStdString());
    if (!n || *n < 0)
        return std::nullopt;
    const long long v = *n;
    const long long pairs = v * (v - 1);
    const long long triples = pairs * (v - 2);
    // Products that leave 16 bits are refused.
    if (pairs > 32767 || (family >= 2 && triples > 32767))
        return std::nullopt;
    switch (family) {
    case 0: return pairs / 2;
    case 1: return pairs;
    case 2: return triples / 6;
    default: return v <= 2 ? 0 : triples;
    }
}

inline QString boxBetText(int family, const QString& horses, const QString& amount)
{
    static const std::array<QString, 4> labels = {u"馬連・枠連・ワイド"_s, u"馬単"_s, u"3連複"_s, u"3連単"_s};
    return labels[family] + horses + u"頭ボックス 各"_s + amount + u"円"_s;
}

// ---- Formation ----------------------------------------------------------

struct Formation {
    int betType = 0;
    QString size = u"18"_s;
    QString amount = u"100"_s;
    int num馬 = 18;
    int shown = 18; // boxes shown in each column
    // ticks[c][k]: box k of column c + 1.
    std::array<std::array<bool, 19>, 3> ticks{};
    std::array<bool, 3> all{};
    bool clipOn = false;
    QString clipText;
    std::optional<QString> clipWindow; // its text, while it is open
    QString count;
    QString total;

    bool third() const { return betType >= 3; }
    int columns() const { return third() ? 3 : 2; }
    bool sizeBad() const { return !inRange(size, 2, 18); }
    bool amountBad() const { return !inRange(amount, 100, 99000); }

    void clear()
    {
        ticks = {};
        all = {};
    }

    void sizeChanged()
    {
        if (sizeBad())
            return;
        int n = int(*whole(size, 2, 18));
        if (betType == 1 && n > 8)
            n = 8;
        clear();
        num馬 = n;
        shown = n;
    }

    void switchTo(int index)
    {
        if (index == betType)
            return;
        betType = index;
        if (index == 1) {
            const std::optional<double> v = number(size);
            const std::optional<long long> n = whole(size, -32768, 32767);
            shown = !v || *v > 7 || !n || *n < 1 ? 8 : int(*n);
        }
        sizeChanged();
    }

    void selectAll(int c)
    {
        all[c] = !all[c];
        for (int k = 1; k <= num馬; ++k)
            ticks[c][k] = all[c];
    }

    bool on(int c, int k) const { return k <= num馬 && ticks[c][k]; }

    // Distinct tickets by plain enumeration over the ticked numbers up to Num馬.
    std::optional<long long> tickets() const
    {
        const int m = num馬;
        std::set<std::array<int, 3>> seen;
        const auto pairs = [&](bool ordered, bool same, int top1) {
            for (int a = 1; a <= top1; ++a)
                for (int b = 1; b <= m; ++b)
                    if (on(0, a) && on(1, b) && (same || a != b))
                        seen.insert(ordered ? std::array{a, b, 0} : std::array{std::min(a, b), std::max(a, b), 0});
        };
        switch (betType) {
        case 0:
            pairs(false, false, m);
            break;
        case 1: {
            const std::optional<long long> n = whole(size, -32768, 32767);
            if (!n)
                return std::nullopt;
            if (*n <= 8) {
                pairs(false, false, m);
                break;
            }
            // Column 1 holds brackets 1..8 only; a bracket above Num馬 has no
            // cell in the table and makes no ticket.
            pairs(false, true, std::min(8, m));
            for (long long k = 1; k <= 16 - *n; ++k)
                seen.erase(std::array{int(k), int(k), 0}); // a bracket of one horse
            break;
        }
        case 2:
            pairs(true, false, m);
            break;
        default:
            for (int a = 1; a <= m; ++a)
                for (int b = 1; b <= m; ++b)
                    for (int c = 1; c <= m; ++c) {
                        if (!on(0, a) || !on(1, b) || !on(2, c) || a == b || a == c || b == c)
                            continue;
                        std::array t{a, b, c};
                        if (betType == 3)
                            std::sort(t.begin(), t.end());
                        seen.insert(t);
                    }
        }
        return static_cast<long long>(seen.size());
    }

    QString betText() const
    {
        QString text;
        for (int c = 0; c < columns(); ++c) {
            if (c > 0)
                text += u"\r\n"_s;
            text += u"%1着(%1番目): "_s.arg(c + 1);
            for (int k = 1; k <= num馬; ++k)
                if (ticks[c][k])
                    text += u"%1番、"_s.arg(k);
        }
        return text + u"\r\n各"_s + amount + u"円"_s;
    }

    void calculate()
    {
        const Results shown = results(tickets(), amount);
        count = shown.count;
        total = shown.total;
        if (!shown.priced || !clipOn)
            return;
        clipText = betText();
        clipWindow = mamekazoe::withLfLines(clipText) + u"\n\n"_s + count + u"    "_s + total;
    }
};

// ---- Multi --------------------------------------------------------------

enum class MultiMode { Exacta, TrifectaOneAxis, TrifectaTwoAxes };

struct ModeRow {
    int min;
    int max;
    const char16_t* prefix;
    const char16_t* multiPrefix;
};

inline const ModeRow& modeRow(MultiMode mode)
{
    static const ModeRow rows[] = {
        {1, 17, u"馬単軸1頭 ", u"馬単軸1頭マルチ "},
        {2, 17, u"3連単 軸1頭 ", u"3連単 軸1頭マルチ "},
        {1, 16, u"3連単 軸2頭 ", u"3連単 軸2頭マルチ "},
    };
    return rows[static_cast<int>(mode)];
}

// Horse 0 is the axis horse, horse 1 the second axis horse when there is
// one, the others are the n partners. Every ordered finish of distinct
// horses is listed and kept when the bet covers it; without multi the axis
// horses stand in the first places.
inline long long listedTickets(MultiMode mode, bool multi, int n)
{
    const int axes = mode == MultiMode::TrifectaTwoAxes ? 2 : 1;
    const int horses = axes + n;
    const int places = mode == MultiMode::Exacta ? 2 : 3;
    long long count = 0;
    std::array<int, 3> finish{};
    const auto covered = [&] {
        for (int axis = 0; axis < axes; ++axis) {
            int at = -1;
            for (int p = 0; p < places; ++p)
                if (finish[p] == axis)
                    at = p;
            if (at < 0 || (!multi && at != axis))
                return false;
        }
        return true;
    };
    for (finish[0] = 0; finish[0] < horses; ++finish[0])
        for (finish[1] = 0; finish[1] < horses; ++finish[1]) {
            if (finish[1] == finish[0])
                continue;
            if (places == 2) {
                count += covered();
                continue;
            }
            for (finish[2] = 0; finish[2] < horses; ++finish[2])
                if (finish[2] != finish[0] && finish[2] != finish[1])
                    count += covered();
        }
    return count;
}

inline bool amountPasses(const QString& text)
{
    return inRange(text, 100, 99000);
}

// What the multi window should hold.
struct Multi {
    int betType = 1;
    int axis = 0;
    bool axis2Enabled = true;
    bool multi = true;
    QString horses = u"17"_s;
    QString amount = u"100"_s;
    QString count;
    QString total;
    QString clipText;
    bool clipEnabled = false;
    bool clipOpen = false;
    QString clipWindowText;

    MultiMode mode() const
    {
        if (betType == 0)
            return MultiMode::Exacta;
        return axis == 0 ? MultiMode::TrifectaOneAxis : MultiMode::TrifectaTwoAxes;
    }

    void axisSelected(int index)
    {
        axis = index;
        const std::optional<double> v = number(horses);
        if (v && index == 1 && *v == 17)
            horses = u"16"_s;
        else if (v && index == 0 && *v == 16)
            horses = u"17"_s;
    }

    void betTypeSelected(int index)
    {
        betType = index;
        if (index == 0) {
            if (axis != 0)
                axisSelected(0);
            axis2Enabled = false;
        } else {
            axis2Enabled = true;
        }
    }

    // Returns false when the horse count is refused.
    bool calculate()
    {
        const ModeRow& row = modeRow(mode());
        if (!inRange(horses, row.min, row.max))
            return false;
        const int n = int(*whole(horses, row.min, row.max));
        const long long tickets = listedTickets(mode(), multi, n);
        const Results shown = results(tickets, amount);
        count = shown.count;
        total = shown.total;
        const QString prefix = QString::fromUtf16(multi ? row.multiPrefix : row.prefix);
        clipText = prefix;
        if (clipEnabled && shown.priced) {
            clipText = prefix + horses + u"頭流し 各"_s + amount + u"円"_s;
            clipOpen = true;
            clipWindowText = clipText + u"\n\n"_s + count + u"    "_s + total;
        }
        return true;
    }
};

} // namespace models
