/*
 * Both kinds of message go through one routine, which hands the text to an installed handler or
 * else runs a modal box until it is closed.
 */
#include "ui/message.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <utility>

namespace mamekazoe {
namespace {
MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}

void show(QWidget* parent, const QString& title, const QString& text, bool copyable)
{
    // A handler gets the text with its CR LF pairs intact; only the real box converts them.
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    // Left to detect the format itself, the box could take text that looks like HTML for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(withLfLines(text));
    if (copyable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setStandardButtons(QMessageBox::Ok);
    // Some styles put a check-mark on OK; the box shows text and nothing else.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}
} // namespace

MessageHandler setMessageHandler(MessageHandler h)
{
    return std::exchange(handler(), std::move(h));
}

QString withLfLines(QString text)
{
    // Only whole pairs change; a lone CR stays.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void showMessage(QWidget* parent, const QString& title, const QString& text)
{
    show(parent, title, text, false);
}

void showCopyableMessage(QWidget* parent, const QString& title, const QString& text)
{
    show(parent, title, text, true);
}

} // namespace mamekazoe
