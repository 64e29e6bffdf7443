#include "ui/message.h"

#include "ui/titlebar.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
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
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(withLfLines(text));
    // Orca 48 reads an alert by its name and description alone, where
    // earlier ones read the text inside it as well.
    box.setAccessibleDescription(withLfLines(text));
    if (copyable)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setStandardButtons(QMessageBox::Ok);
    // Some styles put a check-mark on OK; the box shows text and nothing else.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    // Without an icon Qt still indents the text by a spacer and a column
    // where the icon would be: the text across the whole row instead
    // stands as far from either edge.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (grid && label && grid->indexOf(label) >= 0) {
        for (int i = grid->count() - 1; i >= 0; --i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (grid->itemAt(i)->spacerItem() && column == 0 && row == 0)
                delete grid->takeAt(i);
        }
        grid->removeWidget(label);
        grid->addWidget(label, 0, 0, 1, grid->columnCount());
    }
    addTitleBar(&box);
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
