#include "ui/calculatorpage.h"

#include "core/numbers.h"
#include "ui/design.h"
#include "ui/module1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace mamekazoe {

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

CalculatorPage::CalculatorPage(const QString& name, const QString& title, CalculatorClient client,
                               const CalculatorMenuDesign& menus, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setFont(windowFont());
    setFixedSize(twipsRect(0, 0, client.twips.width(), client.twips.height()).size());
    if (client.placed)
        m_designPosition = QPoint(twips(client.twips.x()), twips(client.twips.y()));
    createMenus(menus);
}

void CalculatorPage::createMenus(const CalculatorMenuDesign& design)
{
    m_toolMenu = new QMenu(QString::fromUtf16(design.toolCaption), this);
    m_toolMenu->setObjectName(QStringLiteral("MnuTool"));
    m_toolMenu->menuAction()->setObjectName(QStringLiteral("MnuTool"));
    for (const SwitchItem& item : design.items) {
        QAction* action = m_toolMenu->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(QString::fromUtf16(item.name));
        connect(action, &QAction::triggered, this, [this, target = item.target] { emit switchRequested(target); });
    }
    m_toolMenu->addSeparator()->setObjectName(QStringLiteral("MnuBar"));

    QAction* copyPaste = m_toolMenu->addAction(QStringLiteral("コピペ用ウィンドウ表示(&W)"));
    copyPaste->setObjectName(QStringLiteral("MnuCopyPaste"));
    copyPaste->setCheckable(true);
    copyPaste->setChecked(Module1::ClipEnabled());
    // A click flips the check mark first; the switch takes the new mark, and
    // every calculator's mark follows the switch.
    connect(copyPaste, &QAction::triggered, Module1::instance(), &Module1::setClipEnabled);
    connect(Module1::instance(), &Module1::ClipEnabledChanged, copyPaste, &QAction::setChecked);

    m_versionItem = new QAction(QStringLiteral("バージョン情報(&V)"), this);
    m_versionItem->setObjectName(QString::fromUtf16(design.versionName));
    connect(m_versionItem, &QAction::triggered, this, &CalculatorPage::versionRequested);
}

void CalculatorPage::setUpShared(QLineEdit* horses, const QString& horsesName, std::optional<LeaveCheck> horsesCheck,
                                 QLineEdit* amount, QPushButton* calc, QLabel* countLabel, QLabel* totalLabel)
{
    static const bool factoryInstalled = (QAccessible::installFactory(resultAnnouncerAccessible), true);
    Q_UNUSED(factoryInstalled);
    m_amount = amount;
    m_countLabel = countLabel;
    m_totalLabel = totalLabel;
    m_announcer = new ResultAnnouncer(countLabel->parentWidget());
    m_announcer->setGeometry(0, 0, 0, 0);
    m_announcer->hide();

    horses->setAccessibleName(horsesName);
    amount->setAccessibleName(QStringLiteral("金額"));
    countLabel->setAccessibleDescription(QStringLiteral("点数"));
    totalLabel->setAccessibleDescription(QStringLiteral("総額"));
    // Enter on the focused 計算！ clicks it.
    calc->setAutoDefault(true);
    connect(calc, &QPushButton::clicked, this, &CalculatorPage::calculate);
    const FieldEntry* entries[] = {
        NumericField::attach(horses, std::move(horsesCheck)),
        NumericField::attach(amount,
                             LeaveCheck{100, 99000, QStringLiteral("金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"),
                                        QStringLiteral("エラー"), false}),
    };
    for (const FieldEntry* entry : entries)
        connect(entry, &FieldEntry::enterPressed, this, &CalculatorPage::calculate);
}

bool CalculatorPage::showResults(std::optional<std::int32_t> count)
{
    std::optional<std::string> total;
    if (!count) {
        setFittedText(m_countLabel, QStringLiteral("エラー"));
        setFittedText(m_totalLabel, QStringLiteral("頭数を確認"));
    } else {
        setFittedText(m_countLabel, QString::fromStdString(CountText(*count)));
        const std::optional<std::int32_t> amount = ToInt32(m_amount->text().toStdString());
        total = amount ? TotalText(*count, *amount) : std::nullopt;
        setFittedText(m_totalLabel, total ? QString::fromStdString(*total) : QStringLiteral("金額を確認"));
    }
    m_announcer->setAccessibleName(m_countLabel->text() + u' ' + m_totalLabel->text());
    m_announcer->hide();
    m_announcer->show();
    return total.has_value();
}

void CalculatorPage::publishBetText(const QString& betText)
{
    if (!Module1::ClipEnabled())
        return;
    Module1::setClipText(betText);
    emit betTextReady(betText, m_countLabel->text(), m_totalLabel->text());
}

} // namespace mamekazoe

#include "calculatorpage.moc"
