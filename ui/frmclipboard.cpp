#include "ui/frmclipboard.h"

#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QInputMethodQueryEvent>
#include <QPlainTextEdit>

namespace mamekazoe {
namespace {
// Twips: the client area and its place on the screen, and the text box.
constexpr QRect kClient{8295, 1545, 3750, 1830};
constexpr QRect kTxtClipBoard{0, 0, 5415, 3615};
} // namespace

FrmClipBoard::FrmClipBoard()
    : TxtClipBoard(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FrmClipBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("買い目コピペ用ウィンドウ"));
    setWindowIcon(appIcon());
    setFont(windowFont());
    setGeometry(twipsRect(kClient));

    TxtClipBoard->setObjectName(QStringLiteral("TxtClipBoard"));
    TxtClipBoard->setAccessibleName(QStringLiteral("買い目"));
    // Locked: without TextEditable typing, cutting and pasting are refused,
    // while selecting and copying by mouse and keys stay.
    TxtClipBoard->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A text box selectable by mouse still takes an input method's text, so
    // the box tells the input method it takes none and drops what comes.
    TxtClipBoard->installEventFilter(this);
    // Long lines wrap at the box's width, between words or between any two
    // characters, so every number of a long formation stays in sight; the
    // text itself keeps its lines as built.
    TxtClipBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtClipBoard->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtClipBoard->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Wrapped, a long formation is taller than the window: the bar appears
    // only then, so the lines below can be reached.
    TxtClipBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TxtClipBoard->setGeometry(twipsRect(kTxtClipBoard));
}

void FrmClipBoard::DispMessage(QString countText, QString totalText)
{
    if (!Module1::ClipEnabled())
        return;
    TxtClipBoard->setPlainText(withLfLines(Module1::ClipText() + u"\r\n\r\n" + countText + u"    " + totalText));
}

void FrmClipBoard::showWithoutFocus()
{
    show();
    raise();
}

QString FrmClipBoard::text() const
{
    return TxtClipBoard->toPlainText();
}

void FrmClipBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTextBox();
}

bool FrmClipBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtClipBoard) {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmClipBoard::fitTextBox()
{
    // The client area, not the outer size with frame and title bar: a box
    // that large would reach past the client area's right and bottom edges,
    // which would cut off the ends of its wrapped lines.
    TxtClipBoard->setGeometry(0, 0, width(), height());
}

} // namespace mamekazoe
