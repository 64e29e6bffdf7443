#include "ui/numericfield.h"

#include "core/numbers.h"
#include "ui/message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace mamekazoe {
namespace {
// While one leave-check message is up, the focus moves it causes must not
// raise another.
bool g_checkShowing = false;
// While its box is on show: the focus it takes and gives back is no entry
// into a field nor a leave of one. Without this, the field the user clicked
// forgets it was entered by that click, and the click, delivered after the
// box, puts the caret into the unselected text.
bool g_boxUp = false;
} // namespace

void ControlSet(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->setSelection(0, static_cast<int>(field->text().size()));
}

namespace {
// Qt's line edit cuts a paste or a drop to its maximum length without a
// word, so that what is computed is not what the user meant. The field's
// own limit moves here instead: an edit that would pass it is refused whole
// and the field keeps its text.
class LengthLimit : public QValidator {
public:
    LengthLimit(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }
    State validate(QString& text, int&) const override { return text.size() <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

// A field left at Qt's default maximum has no limit of its own.
constexpr int kQtDefaultMaxLength = 32767;

// The text a field committed as the focus left it, until the event loop
// turns: the field that takes the focus in the same move may see it again.
QString g_leftWithCommit;

// How long after entering a field its input method's second copy of the
// last field's commit is expected; ibus answers in a few milliseconds.
constexpr int kEchoWindowMs = 2000;
} // namespace

NumericField::NumericField(QLineEdit* field, std::function<void()> calculate, std::optional<LeaveCheck> check)
    : QObject(field)
    , m_field(field)
    , m_calculate(std::move(calculate))
    , m_check(std::move(check))
{
    m_limit = field->maxLength() == kQtDefaultMaxLength ? kCountLimit : field->maxLength();
    field->setValidator(new LengthLimit(m_limit, field));
    // The line edit cuts an edit to its maximum length before the validator
    // sees it: one past the limit is still refused whole, and a paste of a
    // million characters costs no more than that.
    field->setMaxLength(m_limit + 1);
    field->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &NumericField::focusChanged);
}

bool NumericField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter calculates whatever the modifiers, with the texts as they stand.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_calculate();
            return true;
        }
        break;
    }
    case QEvent::InputMethod:
        return inputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusIn:
        if (g_boxUp)
            break;
        m_pressSwallowed = false;
        m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
        m_echo = std::exchange(g_leftWithCommit, QString());
        m_echoUntil = QDeadlineTimer(kEchoWindowMs);
        // The window gives the focus before it delivers the click that asked
        // for it; that click would place the cursor and undo the select-all.
        m_swallowClick = m_focusInReason == Qt::MouseFocusReason;
        break;
    case QEvent::FocusOut:
        if (g_boxUp)
            break;
        m_swallowClick = false;
        m_echo.clear();
        m_cancelled.clear();
        if (!m_committedNow.isEmpty()) {
            g_leftWithCommit = m_committedNow;
            QMetaObject::invokeMethod(qApp, [] { g_leftWithCommit.clear(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A second press means the box took the first one's release.
        if (m_swallowClick && std::exchange(m_pressSwallowed, true))
            m_swallowClick = false;
        return m_swallowClick;
    case QEvent::MouseMove:
        return m_swallowClick;
    case QEvent::MouseButtonRelease:
        if (m_swallowClick) {
            // In a quick click the release can overtake its press while a
            // leave-check box is up; only the press's own release ends it.
            if (m_pressSwallowed)
                m_swallowClick = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Composition with an input method. The line edit drops its selected text
// when a composition begins and refuses a commit past the limit whole, so a
// cancelled or over-long composition would leave the field empty; and Qt's
// ibus plugin commits the open composition when the focus moves, then
// resets the engine, which makes ibus-mozc commit the same text once more
// into the field that has just taken the focus (and selected its text); a
// composition cancelled with Esc it commits all the same when the focus
// leaves.
bool NumericField::inputMethod(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();

    if (!m_echo.isEmpty()) {
        if (m_echoUntil.hasExpired() || !preedit.isEmpty() || commit != m_echo) {
            // Anything typed here first means no second copy is coming.
            if (!preedit.isEmpty() || !commit.isEmpty())
                m_echo.clear();
        } else {
            m_echo.clear();
            return true;
        }
    }

    // After a cancel, Qt's ibus plugin still holds the composition and
    // commits it when the focus leaves: the user threw it away.
    if (!m_cancelled.isEmpty()) {
        if (m_preedit.isEmpty() && preedit.isEmpty() && commit == m_cancelled) {
            m_cancelled.clear();
            return true;
        }
        if (!preedit.isEmpty() || !commit.isEmpty())
            m_cancelled.clear();
    }

    if (m_preedit.isEmpty() && !preedit.isEmpty()) {
        m_beforePreedit = m_field->text();
        m_beforeSelectionStart = m_field->selectionStart();
        m_beforeSelectionLength = static_cast<int>(m_field->selectedText().size());
        m_beforeCursor = m_field->cursorPosition();
    }
    if (!commit.isEmpty()) {
        // Keep what fits, as the same keys typed without an input method do.
        const int kept = static_cast<int>(m_field->text().size() - m_field->selectedText().size());
        int room = std::max(0, m_limit - kept);
        if (room < commit.size()) {
            if (room > 0 && commit.at(room - 1).isHighSurrogate())
                --room;
            event->setCommitString(commit.left(room), event->replacementStart(), event->replacementLength());
        }
    }
    const bool cancelled = !m_preedit.isEmpty() && preedit.isEmpty() && commit.isEmpty();

    // The line edit handles the event here, so that its outcome can be seen.
    static_cast<QObject*>(m_field)->event(event);
    if (cancelled)
        m_cancelled = m_preedit;
    m_preedit = preedit;

    if (cancelled && m_field->text() != m_beforePreedit) {
        m_field->setText(m_beforePreedit);
        if (m_beforeSelectionStart >= 0)
            m_field->setSelection(m_beforeSelectionStart, m_beforeSelectionLength);
        else
            m_field->setCursorPosition(m_beforeCursor);
    }
    if (!commit.isEmpty()) {
        // Only a commit of the focus move itself is followed by its leave.
        m_committedNow = commit;
        QMetaObject::invokeMethod(this, [this] { m_committedNow.clear(); }, Qt::QueuedConnection);
    }
    return true;
}

void NumericField::focusChanged(QWidget* old, QWidget* now)
{
    QWidget* window = m_field->window();
    const auto isMenuBar = [window](QWidget* w) { return qobject_cast<QMenuBar*>(w) && w->window() == window; };

    if (now == m_field) {
        m_leftForMenuBar = false;
        // A window coming back to the front, or a menu closing, hands the
        // focus back without the user entering the field.
        if (m_focusInReason != Qt::ActiveWindowFocusReason && m_focusInReason != Qt::PopupFocusReason &&
            m_focusInReason != Qt::MenuBarFocusReason)
            m_field->setSelection(0, static_cast<int>(m_field->text().size()));
        return;
    }
    // Leaving means a move to another control of the same window: not a
    // deactivated window or a message box. The menu bar is a stop on the
    // way, decided by where the focus goes from there.
    const bool fromHere = old == m_field || (m_leftForMenuBar && isMenuBar(old));
    if (!fromHere || !now || now->window() != window)
        return;
    if (isMenuBar(now) || qobject_cast<QMenu*>(now)) {
        m_leftForMenuBar = true;
        return;
    }
    m_leftForMenuBar = false;
    leaveCheck(now);
}

void NumericField::leaveCheck(QWidget* now)
{
    if (!m_check || g_checkShowing)
        return;
    if (CheckNum(m_field->text().toStdString(), m_check->min, m_check->max))
        return;
    // This filter dies with its field; keep what is needed after the box.
    QPointer<QLineEdit> field = m_field;
    QPointer<QWidget> target = now;
    const bool focusBack = m_check->focusBack;
    g_checkShowing = true;
    g_boxUp = true;
    showMessage(m_field->window(), m_check->title, m_check->message);
    g_boxUp = false;
    // A press that moved the focus here reaches its button only after the
    // box, which took the release: let the button up once the press is in.
    if (auto* button = qobject_cast<QAbstractButton*>(target.data()))
        QMetaObject::invokeMethod(button, [button] { button->setDown(false); }, Qt::QueuedConnection);
    // Sending the focus back is no leave of the control it was sent to.
    if (field && focusBack)
        ControlSet(field);
    g_checkShowing = false;
}

} // namespace mamekazoe
