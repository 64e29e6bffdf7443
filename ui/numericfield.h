#pragma once
// The behaviour that every numeric entry field of the calculators shares,
// in three parts: a length limit that refuses an edit whole, the entry and
// leave behaviour (the whole text selected on entry, Enter, a range check
// with a message when the focus leaves the field for another control), and
// input-method composition that never loses what the field held.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QValidator>

#include <optional>

class QInputMethodEvent;
class QLineEdit;
class QWidget;

namespace mamekazoe {

// Gives the field the focus and selects its whole text.
void ControlSet(QLineEdit* field);

struct LeaveCheck {
    float min;
    float max;
    QString message;
    QString title;
    bool focusBack; // after the message, ControlSet of the field
};

// Qt's line edit cuts a paste or a drop to its maximum length without a
// word, so that what is computed is not what the user meant. The field's
// own limit moves here instead: an edit that would pass it is refused whole
// and the field keeps its text.
class LengthLimit : public QValidator {
    Q_OBJECT

public:
    // Takes over field's maximum length; a field without one gets
    // kCountLimit. Lives as long as the field.
    explicit LengthLimit(QLineEdit* field);

    int limit() const { return m_limit; }
    State validate(QString& text, int& pos) const override;

private:
    int m_limit;
};

// Entering the field selects its text, whichever way the keyboard came in;
// coming back to the window or from a menu leaves the caret where it was.
// Enter in the field asks for a calculation. Left for another control of
// the window, the field's text is checked against a range, and a message
// says what is wrong.
class FieldEntry : public QObject {
    Q_OBJECT

public:
    FieldEntry(QLineEdit* field, std::optional<LeaveCheck> check);

signals:
    // Enter, whatever the modifiers.
    void enterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void leaveCheck(QWidget* now);

    QLineEdit* m_field;
    std::optional<LeaveCheck> m_check;
    Qt::FocusReason m_focusInReason = Qt::OtherFocusReason;
    bool m_swallowClick = false;
    bool m_pressSwallowed = false;
    bool m_leftForMenuBar = false;
};

// Composition with an input method. The line edit drops its selected text
// when a composition begins and refuses a commit past the limit whole, so a
// cancelled or over-long composition would leave the field empty; and Qt's
// ibus plugin commits the open composition when the focus moves, then
// resets the engine, which makes ibus-mozc commit the same text once more
// into the field that has just taken the focus (and selected its text); a
// composition cancelled with Esc it commits all the same when the focus
// leaves.
class CompositionGuard : public QObject {
    Q_OBJECT

public:
    CompositionGuard(QLineEdit* field, int limit);

    // What the field committed in the event loop's present turn: a focus
    // move in that turn is the one the commit was made for.
    QString committedNow() const { return m_committedNow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inputMethod(QInputMethodEvent* event);
    void focusChanged(QWidget* old, QWidget* now);

    QLineEdit* m_field;
    int m_limit;
    // The composition on show, and the field as it was when it began.
    QString m_preedit;
    QString m_beforePreedit;
    int m_beforeSelectionStart = -1;
    int m_beforeSelectionLength = 0;
    int m_beforeCursor = 0;
    QString m_cancelled;
    QString m_committedNow;
    // The other field's commit that ibus may send here once more.
    QString m_echo;
    QDeadlineTimer m_echoUntil;
};

namespace NumericField {
// Longest text of a field left without a limit of its own. Any number of
// blanks and leading zeros still reads as a count, so no length is the
// longest valid one; a person types a few digits, and this leaves room
// for blanks, zeros, a fraction and an exponent while every edit stays
// cheap (the line edit keeps one undo step per character).
inline constexpr int kCountLimit = 256;

// The three parts on field, which owns them. Connect to the entry's
// enterPressed for the calculation.
FieldEntry* attach(QLineEdit* field, std::optional<LeaveCheck> check = {});
} // namespace NumericField

} // namespace mamekazoe
