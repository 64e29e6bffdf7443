#include "ui/frmclipboard.h"

#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/message.h"
#include "ui/module1.h"

#include <QPlainTextEdit>
#include <QWindow>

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
    TxtClipBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtClipBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtClipBoard->setLineWrapMode(QPlainTextEdit::NoWrap);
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

void FrmClipBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window manager adds the frame after the first resize; its size is
    // known by the time the window is first exposed.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    fitTextBox();
}

bool FrmClipBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        fitTextBox();
    return QWidget::eventFilter(watched, event);
}

void FrmClipBoard::fitTextBox()
{
    // The outer size, frame and title bar included, as the window has it:
    // the box reaches past the client area, which cuts it off.
    const QRect outer = frameGeometry();
    TxtClipBoard->setGeometry(0, 0, outer.width(), outer.height());
}

} // namespace mamekazoe
