#pragma once
// The behaviour that every numeric entry field of the calculators shares:
// the whole text selected on entry, Enter calculates, a range check with a
// message when the focus leaves the field for another control, a length
// limit that refuses an edit whole, and input-method composition that never
// loses what the field held.
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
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

class NumericField : public QObject {
public:
    // Longest text of a field left without a limit of its own. Any number of
    // blanks and leading zeros still reads as a count, so no length is the
    // longest valid one; a person types a few digits, and this leaves room
    // for blanks, zeros, a fraction and an exponent while every edit stays
    // cheap (the line edit keeps one undo step per character).
    static constexpr int kCountLimit = 256;

    // Attaches to field and lives as long as it. The field's maximum length
    // becomes a limit that refuses an edit whole instead of cutting it; a
    // field without one gets kCountLimit.
    NumericField(QLineEdit* field, std::function<void()> calculate, std::optional<LeaveCheck> check = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void leaveCheck(QWidget* now);
    bool inputMethod(QInputMethodEvent* event);

    QLineEdit* m_field;
    std::function<void()> m_calculate;
    std::optional<LeaveCheck> m_check;
    Qt::FocusReason m_focusInReason = Qt::OtherFocusReason;
    bool m_swallowClick = false;
    bool m_pressSwallowed = false;
    bool m_leftForMenuBar = false;

    int m_limit = 0;
    // The composition on show, and the field as it was when it began.
    QString m_preedit;
    QString m_beforePreedit;
    int m_beforeSelectionStart = -1;
    int m_beforeSelectionLength = 0;
    int m_beforeCursor = 0;
    QString m_cancelled;
    // A commit made as the focus left this field, until the event loop
    // turns; then the one another field may see again (see inputMethod).
    QString m_committedNow;
    QString m_echo;
    QDeadlineTimer m_echoUntil;
};

} // namespace mamekazoe
