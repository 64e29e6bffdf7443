#include "ui/calculator.h"

#include "core/numbers.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/module1.h"
#include "ui/windows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace mamekazoe {

namespace {
constexpr char kHosted[] = "mamekazoeHosted";

// Content of the calculator window would be a second, unnamed frame to a
// screen reader, inside the window's own: a filler instead, which readers
// pass over, as they do the client area below it.
QAccessibleInterface* hostedCalculatorAccessible(const QString& key, QObject* object)
{
    if (!object->property(kHosted).toBool() || key != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
}
} // namespace

QWidget* setUpCalculator(QMainWindow* window, const QString& name, const QString& title, const QRect& client)
{
    // QMainWindow makes itself a window even with a parent. Content of a
    // host becomes a plain widget now, while it has no children: turned
    // into one later, on being put into the host, it would be reparented
    // with all of them.
    if (window->parentWidget()) {
        static const bool factoryInstalled = (QAccessible::installFactory(hostedCalculatorAccessible), true);
        Q_UNUSED(factoryInstalled);
        window->setProperty(kHosted, true);
        window->setWindowFlags(Qt::Widget);
    }
    window->setObjectName(name);
    // The title is the calculator window's while this is its content; the
    // frame style and icon are that window's own.
    window->setWindowTitle(title);
    window->setFont(windowFont());

    auto* area = new QWidget(window);
    area->setObjectName(name + u"Client");
    area->setFixedSize(twipsRect(0, 0, client.width(), client.height()).size());
    window->setCentralWidget(area);
    return area;
}

namespace {
// Tells a screen reader a calculation's results while the focus stays in
// the field or on 計算！: a notification that shows anew with each result is
// spoken once (Orca reads a notification when it shows), where the labels'
// own changes are not spoken at all, as they do not have the focus. It has
// no size, so it shows nothing on screen.
class ResultAnnouncer : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

QAccessibleInterface* resultAnnouncerAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1StringView(ResultAnnouncer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

void announce(QWidget* area, const QString& text)
{
    auto* announcer = area->findChild<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        return;
    announcer->setAccessibleName(text);
    announcer->hide();
    announcer->show();
}
} // namespace

void setUpCalculatorControls(NamedField horses, QLineEdit* amount, QPushButton* calc, QLabel* countLabel,
                             QLabel* totalLabel)
{
    static const bool factoryInstalled = (QAccessible::installFactory(resultAnnouncerAccessible), true);
    Q_UNUSED(factoryInstalled);
    auto* announcer = new ResultAnnouncer(countLabel->parentWidget());
    announcer->setGeometry(0, 0, 0, 0);
    announcer->hide();

    horses.field->setAccessibleName(QString::fromUtf16(horses.accessibleName));
    amount->setAccessibleName(QStringLiteral("金額"));
    countLabel->setAccessibleDescription(QStringLiteral("点数"));
    totalLabel->setAccessibleDescription(QStringLiteral("総額"));
    calc->setAutoDefault(true);
}

CalculatorMenus createCalculatorMenus(QMainWindow* window, const CalculatorMenuDesign& design)
{
    CalculatorMenus menus{};
    // In the window always, never handed to a desktop-wide menu bar.
    window->menuBar()->setNativeMenuBar(false);
    QMenu* mnuTool = window->menuBar()->addMenu(QString::fromUtf16(design.toolCaption));
    mnuTool->setObjectName(QStringLiteral("MnuTool"));
    mnuTool->menuAction()->setObjectName(QStringLiteral("MnuTool"));
    for (int i = 0; i < 2; ++i) {
        const SwitchItem& item = design.items[i];
        QAction* action = mnuTool->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(QString::fromUtf16(item.name));
        QObject::connect(action, &QAction::triggered, window,
                         [window, target = item.target] { Windows::switchCalculator(window, target); });
        menus.switchItems[i] = action;
    }
    QAction* mnuBar = mnuTool->addSeparator();
    mnuBar->setObjectName(QStringLiteral("MnuBar"));

    menus.MnuCopyPaste = mnuTool->addAction(QStringLiteral("コピペ用ウィンドウ表示(&W)"));
    menus.MnuCopyPaste->setObjectName(QStringLiteral("MnuCopyPaste"));
    menus.MnuCopyPaste->setCheckable(true);
    menus.MnuCopyPaste->setChecked(Module1::ClipEnabled());
    // A click flips the check mark first; the switch takes the new mark, and
    // every calculator's mark follows the switch.
    QObject::connect(menus.MnuCopyPaste, &QAction::triggered, Module1::instance(), &Module1::setClipEnabled);
    QObject::connect(Module1::instance(), &Module1::ClipEnabledChanged, menus.MnuCopyPaste, &QAction::setChecked);

    menus.version = window->menuBar()->addAction(QStringLiteral("バージョン情報(&V)"));
    menus.version->setObjectName(QString::fromUtf16(design.versionName));
    QObject::connect(menus.version, &QAction::triggered, window, [window] { Windows::showVersion(window); });
    return menus;
}

void fixCalculatorSize(QMainWindow* window)
{
    const int barHeight = window->menuBar()->sizeHint().height();
    const QSize clientSize = window->centralWidget()->size();
    window->setFixedSize(clientSize.width(), clientSize.height() + barHeight);
}

void placeCalculator(QMainWindow* window, const QRect& client)
{
    fixCalculatorSize(window);
    // The design position is the client area's, below the menu bar.
    const int barHeight = window->menuBar()->sizeHint().height();
    window->move(twips(client.x()), twips(client.y()) - barHeight);
}

namespace {
// A long result in a large font may not fit its label: the text is shown
// whole in a smaller size, and the design size comes back with a short one.
void setFittedText(QLabel* label, const QString& text)
{
    static const char* const kDesignSize = "mamekazoeDesignPointSize";
    if (!label->property(kDesignSize).isValid())
        label->setProperty(kDesignSize, label->font().pointSizeF());
    QFont font = label->font();
    font.setPointSizeF(label->property(kDesignSize).toReal());
    const int room = label->contentsRect().width();
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    label->setText(text);
}
} // namespace

bool showResults(QLabel* countLabel, QLabel* totalLabel, std::optional<std::int32_t> count, const QString& amountText)
{
    std::optional<std::string> total;
    if (!count) {
        setFittedText(countLabel, QStringLiteral("エラー"));
        setFittedText(totalLabel, QStringLiteral("頭数を確認"));
    } else {
        setFittedText(countLabel, QString::fromStdString(CountText(*count)));
        const std::optional<std::int32_t> amount = ToInt32(amountText.toStdString());
        total = amount ? TotalText(*count, *amount) : std::nullopt;
        setFittedText(totalLabel, total ? QString::fromStdString(*total) : QStringLiteral("金額を確認"));
    }
    announce(countLabel->parentWidget(), countLabel->text() + u' ' + totalLabel->text());
    return total.has_value();
}

void publishBetText(const QString& betText, const QString& countText, const QString& totalText)
{
    if (!Module1::ClipEnabled())
        return;
    Module1::setClipText(betText);
    FrmClipBoard* clip = Windows::frmClipBoard();
    clip->DispMessage(countText, totalText);
    clip->showWithoutFocus();
}

} // namespace mamekazoe

#include "calculator.moc"
