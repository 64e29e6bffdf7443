#include "ui/numericfield.h"

#include "core/numbers.h"
#include "ui/message.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace mamekazoe {
namespace {
// While one leave-check message is up, the focus moves it causes must not
// raise another.
bool g_checkShowing = false;
} // namespace

void ControlSet(QLineEdit* field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->setSelection(0, static_cast<int>(field->text().size()));
}

NumericField::NumericField(QLineEdit* field, std::function<void()> calculate, std::optional<LeaveCheck> check)
    : QObject(field)
    , m_field(field)
    , m_calculate(std::move(calculate))
    , m_check(std::move(check))
{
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
    case QEvent::FocusIn:
        // The window gives the focus before it delivers the click that asked
        // for it; that click would place the cursor and undo the select-all.
        m_swallowClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        break;
    case QEvent::FocusOut:
        m_swallowClick = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return m_swallowClick;
    case QEvent::MouseButtonRelease:
        if (m_swallowClick) {
            m_swallowClick = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void NumericField::focusChanged(QWidget* old, QWidget* now)
{
    // old is null when the window itself was re-activated: no focus gain then.
    if (now == m_field && old) {
        m_field->setSelection(0, static_cast<int>(m_field->text().size()));
        return;
    }
    // Only a move to another control of the same window counts as leaving;
    // not a deactivated window, a message box or the menu bar.
    if (old != m_field || !now || now->window() != m_field->window())
        return;
    if (qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now))
        return;
    leaveCheck();
}

void NumericField::leaveCheck()
{
    if (!m_check || g_checkShowing)
        return;
    if (CheckNum(m_field->text().toStdString(), m_check->min, m_check->max))
        return;
    // This filter dies with its field; keep what is needed after the box.
    QPointer<QLineEdit> field = m_field;
    const bool focusBack = m_check->focusBack;
    g_checkShowing = true;
    showMessage(m_field->window(), m_check->title, m_check->message);
    g_checkShowing = false;
    if (field && focusBack)
        ControlSet(field);
}

} // namespace mamekazoe
