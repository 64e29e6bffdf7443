#include "ui/frmclipboard.h"

#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/module1.h"

#include <QPlainTextEdit>

namespace mamekazoe {
namespace {
// Twips: the client area and its place on the screen, and the text box.
constexpr QRect kClient{8295, 1545, 3750, 1830};
constexpr QRect kTxtClipBoard{0, 0, 5415, 3615};
} // namespace

FrmClipBoard::FrmClipBoard()
    : m_txtClipBoard(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FrmClipBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("買い目コピペ用ウィンドウ"));
    setWindowIcon(appIcon());
    setFont(windowFont());
    setGeometry(twipsRect(kClient.x(), kClient.y(), kClient.width(), kClient.height()));

    m_txtClipBoard->setObjectName(QStringLiteral("TxtClipBoard"));
    m_txtClipBoard->setAccessibleName(QStringLiteral("買い目"));
    m_txtClipBoard->setReadOnly(true);
    // Read-only refuses typing; these keep selecting and copying by mouse and keys.
    m_txtClipBoard->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_txtClipBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtClipBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtClipBoard->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtClipBoard->setGeometry(
        twipsRect(kTxtClipBoard.x(), kTxtClipBoard.y(), kTxtClipBoard.width(), kTxtClipBoard.height()));
}

void FrmClipBoard::DispMessage(QString countText, QString totalText)
{
    if (!Module1::ClipEnabled)
        return;
    const QString text = Module1::ClipText + u"\r\n\r\n" + countText + u"    " + totalText;
    // The text box keeps lines, not line terminators: a CR would show as a glyph.
    m_txtClipBoard->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FrmClipBoard::showWithoutFocus()
{
    show();
    raise();
}

QString FrmClipBoard::text() const
{
    return m_txtClipBoard->toPlainText();
}

void FrmClipBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTextBox();
}

void FrmClipBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is known only once the window manager has the window.
    fitTextBox();
}

void FrmClipBoard::fitTextBox()
{
    // The outer size, frame and title bar included, as the window has it:
    // the box reaches past the client area, which cuts it off.
    const QRect outer = frameGeometry();
    m_txtClipBoard->setGeometry(0, 0, outer.width(), outer.height());
}

} // namespace mamekazoe
