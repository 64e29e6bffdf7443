#include "ui/numericfield.h"

#include "core/numbers.h"
#include "ui/message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace mamekazoe {
namespace {
// Set on the window while a leave-check message of one of its fields is up.
// The focus the box takes and gives back is no entry into a field nor a
// leave of one: without this, the field the user clicked forgets it was
// entered by that click, and the click, delivered after the box, puts the
// caret into the unselected text.
constexpr char kBoxUp[] = "mamekazoeLeaveBoxUp";
// Set until the box's focus moves are over, so that they raise no other box.
constexpr char kCheckShowing[] = "mamekazoeLeaveCheckShowing";

bool windowFlag(const QWidget* w, const char* name)
{
    return w->window()->property(name).toBool();
}

// A field left at Qt's default maximum has no limit of its own.
constexpr int kQtDefaultMaxLength = 32767;

// How long after entering a field its input method's second copy of the
// last field's commit is expected. ibus with Mozc sent it within 9 ms of
// the focus move at a load average of 38 (within 1 ms when idle); a
// composition typed into the new field starts with a preedit, which ends
// the wait earlier.
constexpr int kEchoWindowMs = 500;
} // namespace

void ControlSet(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->setSelection(0, static_cast<int>(field->text().size()));
}

LengthLimit::LengthLimit(QLineEdit* field)
    : QValidator(field)
    , m_limit(field->maxLength() == kQtDefaultMaxLength ? NumericField::kCountLimit : field->maxLength())
{
    field->setValidator(this);
    // The line edit cuts an edit to its maximum length before the validator
    // sees it: one past the limit is still refused whole, and a paste of a
    // million characters costs no more than that.
    field->setMaxLength(m_limit + 1);
}

QValidator::State LengthLimit::validate(QString& text, int&) const
{
    return text.size() <= m_limit ? Acceptable : Invalid;
}

FieldEntry::FieldEntry(QLineEdit* field, std::optional<LeaveCheck> check)
    : QObject(field)
    , m_field(field)
    , m_check(std::move(check))
{
    field->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FieldEntry::focusChanged);
}

bool FieldEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enterPressed();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (windowFlag(m_field, kBoxUp))
            break;
        m_pressSwallowed = false;
        m_focusInReason = static_cast<QFocusEvent*>(event)->reason();
        // The window gives the focus before it delivers the click that asked
        // for it; that click would place the cursor and undo the select-all.
        m_swallowClick = m_focusInReason == Qt::MouseFocusReason;
        break;
    case QEvent::FocusOut:
        if (!windowFlag(m_field, kBoxUp))
            m_swallowClick = false;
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

void FieldEntry::focusChanged(QWidget* old, QWidget* now)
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

void FieldEntry::leaveCheck(QWidget* now)
{
    if (!m_check || windowFlag(m_field, kCheckShowing))
        return;
    if (CheckNum(m_field->text().toStdString(), m_check->min, m_check->max))
        return;
    // The field, and this with it, may be gone after the box.
    QPointer<QLineEdit> field = m_field;
    QPointer<QWidget> window = m_field->window();
    QPointer<QWidget> target = now;
    const bool focusBack = m_check->focusBack;
    window->setProperty(kCheckShowing, true);
    window->setProperty(kBoxUp, true);
    showMessage(window, m_check->title, m_check->message);
    if (window)
        window->setProperty(kBoxUp, false);
    // A press that moved the focus here reaches its button only after the
    // box, which took the release: let the button up once the press is in.
    if (auto* button = qobject_cast<QAbstractButton*>(target.data()))
        QMetaObject::invokeMethod(button, [button] { button->setDown(false); }, Qt::QueuedConnection);
    // Sending the focus back is no leave of the control it was sent to.
    if (field && focusBack)
        ControlSet(field);
    if (window)
        window->setProperty(kCheckShowing, false);
}

CompositionGuard::CompositionGuard(QLineEdit* field, int limit)
    : QObject(field)
    , m_field(field)
    , m_limit(limit)
{
    field->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &CompositionGuard::focusChanged);
}

bool CompositionGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    if (event->type() == QEvent::InputMethod)
        return inputMethod(static_cast<QInputMethodEvent*>(event));
    if (event->type() == QEvent::FocusOut && !windowFlag(m_field, kBoxUp)) {
        m_echo.clear();
        m_cancelled.clear();
    }
    return false;
}

void CompositionGuard::focusChanged(QWidget* old, QWidget* now)
{
    if (now != m_field || windowFlag(m_field, kBoxUp))
        return;
    // The field left with a commit in this turn hands it on: ibus may send
    // it here once more.
    const auto* before = old ? old->findChild<CompositionGuard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    m_echo = before ? before->committedNow() : QString();
    m_echoUntil = QDeadlineTimer(kEchoWindowMs);
}

bool CompositionGuard::inputMethod(QInputMethodEvent* event)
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
        m_committedNow = commit;
        QMetaObject::invokeMethod(this, [this] { m_committedNow.clear(); }, Qt::QueuedConnection);
    }
    return true;
}

FieldEntry* NumericField::attach(QLineEdit* field, std::optional<LeaveCheck> check)
{
    const auto* limit = new LengthLimit(field);
    new CompositionGuard(field, limit->limit());
    return new FieldEntry(field, std::move(check));
}

} // namespace mamekazoe
