#include "ui/design.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace mamekazoe {

int twips(int value)
{
    qreal dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInch() > 0)
        dpi = screen->logicalDotsPerInch();
    return static_cast<int>(std::lround(value * dpi / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QRect twipsRect(const QRect& design)
{
    return twipsRect(design.x(), design.y(), design.width(), design.height());
}

namespace {
struct DesignFamily {
    const char16_t* name;
    const char16_t* installed[8]; // best first, after the design family itself
};

// Japanese UI Gothic first, then the metric twins of the Windows core fonts.
// "MS UI Gothic" is an optional feature of Windows outside Japan; the UI
// gothics every Windows ships come next there.
const DesignFamily kDesignFamilies[] = {
#ifdef Q_OS_WIN
    {u"MS UI Gothic", {u"Yu Gothic UI", u"Meiryo UI", u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic"}},
#else
    {u"MS UI Gothic", {u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic", u"Yu Gothic UI", u"Meiryo UI"}},
#endif
    // Nimbus (URW, with Ghostscript) has the metrics of Times and Helvetica,
    // which Times New Roman and Arial share.
    {u"Times New Roman", {u"Liberation Serif", u"Tinos", u"Nimbus Roman", u"DejaVu Serif", u"IPAPMincho"}},
    {u"Arial", {u"Liberation Sans", u"Arimo", u"Nimbus Sans", u"DejaVu Sans", u"IPAPGothic"}},
};

// Design family -> the first of its stand-ins that is installed. A name no
// system here has costs a fontconfig fallback sort for each font engine Qt
// makes (one per script) before the substitution is tried; the installed
// name is matched at once.
const QHash<QString, QString>& installedFamilies()
{
    static const QHash<QString, QString> resolved = [] {
        // A family that more than one foundry makes is listed as "Family [Foundry]".
        QHash<QString, QString> listed; // case-folded -> as listed
        for (const QString& family : QFontDatabase::families()) {
            const QString name = family.section(QStringLiteral(" ["), 0, 0);
            listed.insert(name.toCaseFolded(), name);
        }
        // A font is listed under one of its names only: the localized one
        // under a Japanese locale (IPA Pゴシック for IPAPGothic). Another of
        // its names is known to Qt as an alias, and the font then asked for
        // by the name listed.
        const auto listedName = [&listed](const QString& name) -> QString {
            if (const auto it = listed.constFind(name.toCaseFolded()); it != listed.cend())
                return *it;
            if (!QFontDatabase::hasFamily(name))
                return {};
            return listed.value(QFontInfo(QFont(name)).family().toCaseFolded());
        };
        QHash<QString, QString> out;
        for (const DesignFamily& d : kDesignFamilies) {
            const QString design = QString::fromUtf16(d.name);
            QString found = listedName(design);
            for (const char16_t* candidate : d.installed) {
                if (!found.isEmpty() || !candidate)
                    break;
                found = listedName(QString::fromUtf16(candidate));
            }
            if (!found.isEmpty())
                out.insert(design, found);
        }
        return out;
    }();
    return resolved;
}

// The design name when no stand-in is installed: Qt's substitutions and
// fontconfig then do what they can.
QString installedFamily(const QString& design)
{
    return installedFamilies().value(design, design);
}
} // namespace

void installFontSubstitutions()
{
    const QStringList listed = QFontDatabase::families();
    for (const DesignFamily& d : kDesignFamilies) {
        const QString design = QString::fromUtf16(d.name);
        // An installed design family needs no stand-in; substitutes for it
        // would only make Qt list every family's styles as fallbacks for
        // each of its fonts (a tenth of a second under Wine).
        if (std::any_of(listed.cbegin(), listed.cend(), [&design](const QString& family) {
                return family.section(QStringLiteral(" ["), 0, 0).compare(design, Qt::CaseInsensitive) == 0;
            })) {
            QFont::removeSubstitutions(design);
            continue;
        }
        QStringList stand;
        for (const char16_t* candidate : d.installed)
            if (candidate)
                stand << QString::fromUtf16(candidate);
        QFont::insertSubstitutions(design, stand);
    }
}

QFont designFont(const DesignFont& font)
{
    const QString family = installedFamily(QString::fromUtf16(font.family));
    const QString gothic = installedFamily(QStringLiteral("MS UI Gothic"));
    QFont f(family, -1);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    // Japanese text in a Latin face still falls back to the Japanese gothic.
    // Only there: a second family costs a fallback sort for each engine.
    if (family != gothic)
        f.setFamilies({family, gothic});
    return f;
}

QFont windowFont()
{
    return designFont({u"MS UI Gothic", 9});
}

namespace {
// Q_ASSERT is gone in a release build, where a misspelt parent would make a
// stray window of the control; a null control would crash at its first use,
// perhaps in an event handler far from the table.
[[noreturn]] void wrongTable(const QString& table, const QString& why)
{
    qFatal("design table of %s: %s", qUtf8Printable(table), qUtf8Printable(why));
    std::abort(); // qFatal has ended the run; Qt 6.4 does not declare it so
}

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}
} // namespace

Design::Design(QWidget* client, std::span<const DesignRow> rows)
    : m_table(client->objectName())
{
    QString previous;
    for (const DesignRow& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        if (name.isEmpty())
            wrongTable(m_table, previous.isEmpty() ? u"the first row has no name"_s
                                                   : u"the row after "_s + quoted(previous) + u" has no name"_s);
        if (m_widgets.contains(name))
            wrongTable(m_table, u"row "_s + quoted(name) + u": the name of an earlier row"_s);
        previous = name;
        QWidget* parent = client;
        if (row.parent) {
            const QString parentName = QString::fromUtf16(row.parent);
            parent = m_widgets.value(parentName);
            if (!parent)
                wrongTable(m_table, u"row "_s + quoted(name) + u": its parent "_s + quoted(parentName) +
                                        u" is no earlier row"_s);
            if (!qobject_cast<QGroupBox*>(parent))
                wrongTable(m_table, u"row "_s + quoted(name) + u": its parent "_s + quoted(parentName) + u" is no frame"_s);
        }
        const QString caption = QString::fromUtf16(row.caption);
        QWidget* w = nullptr;
        switch (row.kind) {
        case Kind::Frame:
            w = new QGroupBox(caption, parent);
            break;
        case Kind::Option:
            w = new QRadioButton(caption, parent);
            break;
        case Kind::Check:
            w = new QCheckBox(caption, parent);
            break;
        case Kind::Text: {
            auto* edit = new QLineEdit(caption, parent);
            if (row.maxLength > 0)
                edit->setMaxLength(row.maxLength);
            if (row.flags.testFlag(DesignFlag::RightAlign))
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            w = edit;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment((row.flags.testFlag(DesignFlag::RightAlign) ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter);
            if (row.flags.testFlag(DesignFlag::Border))
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            w = label;
            break;
        }
        case Kind::Button:
            w = new QPushButton(caption, parent);
            break;
        }
        w->setObjectName(name);
        if (row.font.family)
            w->setFont(designFont(row.font));
        w->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
        if (auto* label = qobject_cast<QLabel*>(w); label && row.flags.testFlag(DesignFlag::WordWrap)) {
            label->setWordWrap(true);
            balanceLines(label);
        }
        m_widgets.insert(w->objectName(), w);
    }
    // In table order: a control that has grown is in the way of the later ones.
    for (const DesignRow& row : rows)
        fitCaption(m_widgets.value(QString::fromUtf16(row.name)));
    for (const DesignRow& row : rows)
        if (auto* label = qobject_cast<QLabel*>(m_widgets.value(QString::fromUtf16(row.name))))
            endBeforeNeighbours(label);
    for (QWidget* w : std::as_const(m_widgets))
        if (auto* frame = qobject_cast<QGroupBox*>(w))
            keepBelowTitle(frame);
}

QObject* Design::control(QStringView name, const QMetaObject& kind) const
{
    QWidget* w = m_widgets.value(name.toString());
    if (!w)
        wrongTable(m_table, u"no row "_s + quoted(name.toString()));
    QObject* control = kind.cast(w);
    if (!control)
        wrongTable(m_table, u"row "_s + quoted(name.toString()) + u" is a "_s +
                                QString::fromLatin1(w->metaObject()->className()) + u", not a "_s +
                                QString::fromLatin1(kind.className()));
    return control;
}

namespace {
// What a measurement depends on: the kind of control and its style (none
// for a bare text), the font and the DPI it is for, the text and the
// control's own numbers that matter. Fonts compare equal whatever their DPI:
// a control's font is for its screen's, a font made apart for the primary
// screen's, and these differ where Qt's scaling is off.
struct MeasureKey {
    const QMetaObject* kind = nullptr;
    QString style;
    QFont font;
    QString text;
    qreal dpi = 0;
    std::array<int, 5> numbers{};
    bool operator==(const MeasureKey&) const = default;
};

size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.font, key.text, key.numbers[0]);
}

// Fonts hold font engines, which must not outlive the application.
QHash<MeasureKey, int>* g_measured = nullptr;

void releaseMeasured()
{
    delete g_measured;
    g_measured = nullptr;
}

template <typename Measure>
int measured(MeasureKey key, Measure measure)
{
    if (!g_measured) {
        g_measured = new QHash<MeasureKey, int>;
        qAddPostRoutine(releaseMeasured);
    }
    key.dpi = QFontMetricsF(key.font).fontDpi();
    if (const auto found = g_measured->constFind(key); found != g_measured->cend())
        return *found;
    const int value = measure();
    g_measured->insert(std::move(key), value);
    return value;
}

MeasureKey keyOf(const QWidget* w, const QString& text)
{
    return {w->metaObject(), w->style()->name(), w->font(), text};
}
} // namespace

int textWidth(const QFont& font, const QString& text)
{
    return measured({nullptr, {}, font, text}, [&] { return QFontMetrics(font).horizontalAdvance(text); });
}

int captionedButtonWidth(const QAbstractButton* button)
{
    // An icon, or any other kind of button, has more to its size.
    if (!button->icon().isNull() || !(qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)))
        return button->sizeHint().width();
    return measured(keyOf(button, button->text()), [button] { return button->sizeHint().width(); });
}

int wrappedLabelHeight(const QLabel* label, int width)
{
    MeasureKey key = keyOf(label, label->text());
    const QMargins margins = label->contentsMargins();
    key.numbers = {width, label->frameWidth() | label->margin() << 10 | label->indent() << 20,
                   margins.left() | margins.right() << 16, margins.top() | margins.bottom() << 16,
                   int(label->alignment()) | int(label->textFormat()) << 16 | int(label->wordWrap()) << 20};
    return measured(std::move(key), [label, width] { return label->heightForWidth(width); });
}

namespace {
// Space kept between a caption and the control beside it.
int captionGap()
{
    return std::max(2, twips(45));
}

bool overlapRows(const QRect& a, const QRect& b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}

bool overlapColumns(const QRect& a, const QRect& b)
{
    return a.left() < b.right() && b.left() < a.right();
}

QList<QWidget*> siblings(const QWidget* w)
{
    QList<QWidget*> out;
    for (QWidget* s : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (s != w && !s->isWindow())
            out << s;
    return out;
}

// The nearest sibling to the right that shares a row with w, if any.
QWidget* rightNeighbour(const QWidget* w)
{
    QWidget* nearest = nullptr;
    for (QWidget* s : siblings(w))
        if (overlapRows(s->geometry(), w->geometry()) && s->x() > w->x() + w->width() / 2 &&
            (!nearest || s->x() < nearest->x()))
            nearest = s;
    return nearest;
}

// The widest its text can be: a field with a length limit needs no more
// than that many of the widest digits.
int fieldNeeds(const QLineEdit* edit)
{
    if (edit->maxLength() <= 0 || edit->maxLength() > 32)
        return edit->width();
    // The whole number, not one digit times the length: the advances of
    // digits are fractional, at 120 dpi a pixel apart every other digit.
    const int length = static_cast<int>(edit->maxLength());
    int digits = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digits = std::max(digits, textWidth(edit->font(), QString(length, QChar(c))));
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
    // Qt keeps 2 pixels either side of the text and one for the cursor.
    return digits + 2 * frame + 4 + 1;
}

// The first column right of w that it may not take: its neighbour's, less
// a gap, or the end of its parent's contents.
int rightLimit(const QWidget* w)
{
    int right = w->parentWidget()->contentsRect().right() + 1;
    if (const QWidget* s = rightNeighbour(w))
        right = std::min(right, s->x() - captionGap());
    return right;
}

// Widens w to width, rightwards: into the free space of its parent, moving
// an option or check box on its right over as far as that one has room,
// widening a frame it sits in, and taking the spare room of a field with a
// length limit on its right. Returns whether it got all of it.
bool growRight(QWidget* w, int width)
{
    if (width <= w->width())
        return true;
    QWidget* next = rightNeighbour(w);
    if (auto* button = qobject_cast<QAbstractButton*>(next); button && !qobject_cast<QPushButton*>(button)) {
        // Half a full-width character between a caption and the next circle
        // or box reads as a gap; the bare minimum does not.
        const int wanted = w->x() + width + textWidth(w->font(), QString(QChar(u'\u3000'))) / 2 - next->x();
        const int shift = std::min(wanted, rightLimit(next) - (next->x() + next->width()));
        if (shift > 0)
            next->move(next->x() + shift, next->y());
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
        frame && !next && w->x() + width > rightLimit(w))
        growRight(frame, frame->width() + w->x() + width - rightLimit(w));
    if (auto* edit = qobject_cast<QLineEdit*>(next); edit && w->x() + width > rightLimit(w)) {
        const int take = std::min(edit->width() - fieldNeeds(edit), w->x() + width - rightLimit(w));
        if (take > 0)
            edit->setGeometry(edit->geometry().adjusted(take, 0, 0, 0));
    }
    w->resize(std::max(w->width(), std::min(width, rightLimit(w) - w->x())), w->height());
    return w->width() >= width;
}

} // namespace

namespace {
std::pair<int, int> freeRows(const QWidget* w);
} // namespace

namespace {
bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309f;
}

// Where a Japanese line reads well broken: after a comma or full stop, or
// where kana give way to a kanji or katakana word (ありましたら|上記).
bool phraseBoundary(const QString& text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    const QChar before = text.at(at - 1);
    const QChar after = text.at(at);
    if (before == u'、' || before == u'。' || before.isSpace())
        return true;
    return isHiragana(before) && !isHiragana(after) && after.isLetter();
}

struct Wrap {
    int lines = 0;
    qreal widest = 0;
    qreal narrowest = 0;
    bool atPhrases = true;
};

Wrap wrapAt(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    Wrap wrap;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal natural = line.naturalTextWidth();
        wrap.widest = std::max(wrap.widest, natural);
        wrap.narrowest = wrap.lines ? std::min(wrap.narrowest, natural) : natural;
        ++wrap.lines;
        wrap.atPhrases = wrap.atPhrases && phraseBoundary(text, line.textStart() + line.textLength());
    }
    layout.endLayout();
    return wrap;
}
} // namespace

void balanceLines(QLabel* label)
{
    // A wrap at the full width may leave a character or two alone on the
    // last line (い。). Narrower widths give the same number of lines, more
    // evenly: the widest of them whose lines end where phrases do and are
    // each at least half as long as the longest, else the narrowest. The
    // box keeps its table size; only the text's right margin grows.
    const int full = label->contentsRect().width() + label->contentsMargins().right();
    const QString text = label->text();
    const Wrap atFull = wrapAt(text, label->font(), full);
    int chosen = full;
    if (atFull.lines > 1 && atFull.narrowest < atFull.widest / 2) {
        int narrowest = full;
        for (int width = full; width > 0;) {
            const Wrap wrap = wrapAt(text, label->font(), width);
            if (wrap.lines > atFull.lines)
                break;
            narrowest = width;
            if (wrap.atPhrases && wrap.narrowest >= wrap.widest / 2) {
                chosen = width;
                break;
            }
            // The next narrower width that breaks differently.
            width = std::min(width - 1, static_cast<int>(std::ceil(wrap.widest)) - 1);
        }
        if (chosen == full)
            chosen = narrowest;
    }
    label->setContentsMargins(0, 0, full - chosen, 0);
}

void endBeforeNeighbours(QLabel* label)
{
    // Design boxes rounded from twips may reach a pixel into the control on
    // their right or below, which then draws over the label's box (its
    // frame, a screen reader's outline); the caption keeps all it needs.
    if (label->wordWrap())
        return;
    const QMargins m = label->contentsMargins();
    const int frame = 2 * (label->frameWidth() + label->margin());
    QRect g = label->geometry();
    if (const QWidget* next = rightNeighbour(label); next && next->x() <= g.right()) {
        const int needs = textWidth(label->font(), label->text()) + m.left() + m.right() + frame;
        if (needs <= next->x() - g.x())
            g.setRight(next->x() - 1);
    }
    for (const QWidget* s : siblings(label)) {
        const QRect r = s->geometry();
        if (!overlapColumns(r, g) || r.top() <= g.center().y() || r.top() > g.bottom())
            continue;
        // Up into free rows above where the line needs all of its height.
        const int needs = QFontMetrics(label->font()).height() + m.top() + m.bottom() + frame;
        if (needs <= r.top() - g.top())
            g.setBottom(r.top() - 1);
        else if (const int top = r.top() - needs; top >= freeRows(label).first)
            g.setRect(g.x(), top, g.width(), needs);
    }
    label->setGeometry(g);
}

namespace {
// The free rows about w in its parent: from the bottom of the nearest
// sibling above that shares a column with it to the top of the nearest
// below (exclusive). A sibling that w overlaps in the table does not count.
std::pair<int, int> freeRows(const QWidget* w)
{
    const QRect g = w->geometry();
    const QRect contents = w->parentWidget()->contentsRect();
    int top = contents.top();
    int bottom = contents.bottom() + 1;
    for (const QWidget* s : siblings(w)) {
        const QRect r = s->geometry();
        if (!overlapColumns(r, g))
            continue;
        if (r.center().y() < g.center().y())
            top = std::max(top, r.bottom() + 1);
        else
            bottom = std::min(bottom, r.top());
    }
    return {std::min(top, g.top()), std::max(bottom, g.bottom() + 1)};
}

// Makes w up to height high about its middle, so that its caption stays on
// the line its row gives it, as far as the free rows allow.
void growVertically(QWidget* w, int height)
{
    const QRect g = w->geometry();
    if (height <= g.height())
        return;
    const auto [top, bottom] = freeRows(w);
    height = std::min(height, bottom - top);
    int y = std::max(top, g.top() - (height - g.height()) / 2);
    y = std::min(y, bottom - height);
    w->setGeometry(g.x(), y, g.width(), height);
}

int indicatorWidth(const QAbstractButton* button, bool radio)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    const QStyle* style = button->style();
    return style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, button) +
           style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt,
                              button);
}

int indicatorHeight(const QAbstractButton* button, bool radio)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    return button->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight,
                                        &opt, button);
}
} // namespace

// The tables' sizes suit a font with short lines and a narrow "・"; the
// Japanese fonts here have taller lines and some a full-width "・". A control
// whose caption does not fit takes the room it needs from free space around
// it; where it fits, it keeps its table size.
void fitCaption(QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap()) {
            // Further lines go below: the first stays where its row puts it.
            if (const int needed = wrappedLabelHeight(label, label->width()); needed > label->height())
                label->resize(label->width(), needed);
            return;
        }
        const int frame = 2 * label->frameWidth();
        // A right-aligned label holds a result, its row sized for the longest.
        if (!label->alignment().testFlag(Qt::AlignRight))
            growRight(label, textWidth(label->font(), label->text()) + frame);
        growVertically(label, fm.height() + frame);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
        if (fm.height() + frame > edit->height())
            growVertically(edit, fm.height() + frame + 2); // Qt keeps a pixel above and below the text
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        const bool radio = qobject_cast<QRadioButton*>(w);
        growRight(button, indicatorWidth(button, radio) + textWidth(button->font(), button->text()));
        // The style's focus frame about the caption fits in this height too.
        const int needed = std::max(fm.lineSpacing(), indicatorHeight(button, radio));
        if (needed > button->height())
            growVertically(button, needed);
    }
}

void keepBelowTitle(QGroupBox* frame)
{
    // The tables place a frame's contents just under its top line, where
    // its caption is; styles here draw the line below the caption, so those
    // contents would sit on it. They move down together, as far as they fit.
    const QList<QWidget*> contents = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (contents.isEmpty())
        return;
    int top = frame->height();
    int bottom = 0;
    for (const QWidget* c : contents) {
        top = std::min(top, c->y());
        bottom = std::max(bottom, c->geometry().bottom());
    }
    const int wanted = frame->contentsRect().top() - top;
    int room = frame->contentsRect().bottom() - bottom;
    // A caption taller than the table allows for: the frame takes what it lacks
    // from free space below it.
    if (wanted > room && frame->parentWidget()) {
        const int free = freeRows(frame).second - (frame->y() + frame->height());
        const int grow = std::min(wanted - room, free);
        if (grow > 0) {
            frame->resize(frame->width(), frame->height() + grow);
            room += grow;
        }
    }
    if (const int shift = std::min(wanted, room); shift > 0)
        for (QWidget* c : contents)
            c->move(c->x(), c->y() + shift);
}

QButtonGroup* optionGroup(const QString& name, std::span<QRadioButton* const> buttons)
{
    // Owned by the frame that holds the buttons, gone with it.
    auto* group = new QButtonGroup(buttons.front()->parent());
    group->setObjectName(name);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        group->addButton(buttons[i], static_cast<int>(i));
    const auto follow = [group](int id, bool checked) {
        group->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton* button : group->buttons())
        follow(group->id(button), button->isChecked());
    QObject::connect(group, &QButtonGroup::idToggled, group, follow);
    return group;
}

} // namespace mamekazoe
