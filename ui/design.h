#pragma once
// Building windows from design tables.
//
// Window designs are kept in twips (1/1440 inch), one row a control, so that
// they read like the design they come from. One helper turns twips into
// logical pixels; Qt's high-DPI scaling does the rest.
#include <QFont>
#include <QHash>
#include <QRadioButton>
#include <QString>
#include <span>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QWidget;

namespace mamekazoe {

// Logical pixels for a length in twips at the primary screen's logical DPI.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);
QRect twipsRect(const QRect& design);

// Lets the design fonts ("MS UI Gothic", "Times New Roman", "Arial") resolve
// to installed fonts of the same kind and metrics, for fonts asked for by
// their design names; a design family that is installed keeps none.
// Idempotent.
void installFontSubstitutions();

struct DesignFont {
    const char16_t* family = nullptr; // nullptr: the window's font
    qreal points = 0;
    bool bold = false;
    bool underline = false;
};

// Asks for the installed stand-in of the design family by its own name,
// found once per run; the design name itself when none is installed.
QFont designFont(const DesignFont& font);
// "MS UI Gothic" 9 pt, the font of every window but the About window.
QFont windowFont();

enum class Kind { Frame, Option, Check, Text, Label, Button };

enum class DesignFlag {
    None = 0,
    RightAlign = 1,
    Border = 2, // labels: a single-line border
    WordWrap = 4, // labels: further lines, growing downwards when they need it
};
Q_DECLARE_FLAGS(DesignFlags, DesignFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(DesignFlags)

struct DesignRow {
    const char16_t* name;
    Kind kind;
    const char16_t* parent; // nullptr: the client area
    const char16_t* caption;
    int left, top, width, height;
    DesignFont font = {};
    DesignFlags flags = {};
    int maxLength = 0; // text boxes: 0 means no limit
};

// Creates and places every control of rows inside client, in table order
// (which is also the focus order). Returns them by name.
//
// A wrong table is a mistake in the program, and ends the run with a
// message naming the row, in every build type, at the window's first
// opening: a row without a name or with an earlier row's name, a parent
// that is not an earlier frame row, and a get of a name or kind no row has.
class Design {
public:
    Design(QWidget* client, std::span<const DesignRow> rows);

    // Never null.
    template <typename T>
    T* get(QStringView name) const
    {
        return static_cast<T*>(control(name, T::staticMetaObject));
    }

private:
    QObject* control(QStringView name, const QMetaObject& kind) const;

    QString m_table; // the client's name, for the messages
    QHash<QString, QWidget*> m_widgets;
};

// Measurements kept for the run. Each window opened measures the same
// captions in the same fonts and style again, and laying a text out is what
// costs; these give what Qt's own measurement gives, once per key.
// QFontMetrics(font).horizontalAdvance(text):
int textWidth(const QFont& font, const QString& text);
// The width of a check box's or option button's sizeHint():
int captionedButtonWidth(const QAbstractButton* button);
// A word-wrapping label's heightForWidth(width):
int wrappedLabelHeight(const QLabel* label, int width);

// Gives a control the room its caption needs in its font, taken from free
// space around it; a control whose caption fits stays where it is.
void fitCaption(QWidget* w);

// Wraps a word-wrapping label's text in lines of even length, broken where
// phrases end where it can, in no more lines than its width needs.
void balanceLines(QLabel* label);

// Ends a one-line label where the control on its right or below starts,
// where its text still fits there.
void endBeforeNeighbours(QLabel* label);

// Moves a frame's contents down together so that none sits on the line
// the style draws below the caption, as far as the frame has room.
void keepBelowTitle(QGroupBox* frame);

// The exclusive group of an option-button control array, named after the
// array, each button's id its index. Tab reaches the group at its selected
// button only, also after a selection made from code; the arrow keys move
// within the group. Connect handlers to its idToggled after this call: the
// focus rule then runs first.
QButtonGroup* optionGroup(const QString& name, std::span<QRadioButton* const> buttons);

} // namespace mamekazoe
