#include "ui/design.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include <cmath>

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
    const char16_t* installed[4]; // best first
};

// Japanese UI Gothic first, then the metric twins of the Windows core fonts.
const DesignFamily kDesignFamilies[] = {
    {u"MS UI Gothic", {u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic"}},
    {u"Times New Roman", {u"Liberation Serif", u"Tinos", u"DejaVu Serif", u"IPAPMincho"}},
    {u"Arial", {u"Liberation Sans", u"Arimo", u"DejaVu Sans", u"IPAPGothic"}},
};

// Design family -> the first of its stand-ins that is installed. A name no
// system here has costs a fontconfig fallback sort for each font engine Qt
// makes (one per script) before the substitution is tried; the installed
// name is matched at once.
const QHash<QString, QString>& installedFamilies()
{
    static const QHash<QString, QString> resolved = [] {
        QSet<QString> have;
        // A family that more than one foundry makes is listed as "Family [Foundry]".
        for (const QString& family : QFontDatabase::families())
            have.insert(family.section(QStringLiteral(" ["), 0, 0).toCaseFolded());
        QHash<QString, QString> out;
        for (const DesignFamily& d : kDesignFamilies) {
            for (const char16_t* candidate : d.installed) {
                const QString name = QString::fromUtf16(candidate);
                if (have.contains(name.toCaseFolded())) {
                    out.insert(QString::fromUtf16(d.name), name);
                    break;
                }
            }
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
    for (const DesignFamily& d : kDesignFamilies) {
        QStringList stand;
        for (const char16_t* candidate : d.installed)
            stand << QString::fromUtf16(candidate);
        QFont::insertSubstitutions(QString::fromUtf16(d.name), stand);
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

Design::Design(QWidget* client, std::span<const DesignRow> rows)
{
    for (const DesignRow& row : rows) {
        QWidget* parent = row.parent ? m_widgets.value(QString::fromUtf16(row.parent)) : client;
        Q_ASSERT(parent);
        const QString caption = QString::fromUtf16(row.caption);
        QWidget* w = nullptr;
        switch (row.kind) {
        case Kind::Frame:
            w = new QGroupBox(caption, parent);
            break;
        case Kind::Option:
            w = new WrapRadioButton(caption, parent);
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
        w->setObjectName(QString::fromUtf16(row.name));
        if (row.font.family)
            w->setFont(designFont(row.font));
        w->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
        // Japanese fonts here have taller lines than the design's font: a
        // control too low for its caption grows downwards.
        // Labels grow downwards; a button grows about its middle, so that its
        // caption stays on the line the design gave it.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            int needed = 0;
            if (row.flags.testFlag(DesignFlag::WordWrap)) {
                label->setWordWrap(true);
                needed = label->heightForWidth(label->width());
            } else if (row.font.family) {
                needed = QFontMetrics(label->font()).height() + 2 * label->frameWidth();
            }
            if (needed > label->height())
                label->resize(label->width(), needed);
        } else if (row.kind == Kind::Option || row.kind == Kind::Check) {
            if (QFontMetrics(w->font()).lineSpacing() > w->height()) {
                const int needed = w->sizeHint().height();
                w->setGeometry(w->x(), w->y() - (needed - w->height()) / 2, w->width(), needed);
            }
        }
        m_widgets.insert(w->objectName(), w);
    }
    for (QWidget* w : std::as_const(m_widgets))
        if (auto* frame = qobject_cast<QGroupBox*>(w))
            keepBelowTitle(frame);
}

void keepBelowTitle(QGroupBox* frame)
{
    // The designs put a frame's caption on its top line; styles here draw
    // the line below the caption, so contents placed just under the top
    // would sit on the line. They move down together, as far as they fit.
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
    const int room = frame->contentsRect().bottom() - bottom;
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

QString WrapRadioButton::wrapped(int width) const
{
    const QString caption = text();
    const QFontMetrics fm(font());
    if (width <= 0 || fm.horizontalAdvance(caption) <= width)
        return caption;
    // Break after the last "・" that leaves a first line that fits; words of
    // a bet name read badly when split elsewhere.
    for (qsizetype at = caption.lastIndexOf(u'・'); at > 0; at = caption.lastIndexOf(u'・', at - 1)) {
        const QString first = caption.left(at + 1);
        if (fm.horizontalAdvance(first) <= width)
            return first + u'\n' + caption.mid(at + 1);
    }
    return caption;
}

void WrapRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    opt.text = wrapped(contents.width());
    p.drawControl(QStyle::CE_RadioButton, opt);
}

} // namespace mamekazoe
