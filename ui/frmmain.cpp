#include "ui/frmmain.h"

#include "core/box.h"
#include "core/numbers.h"
#include "ui/appicon.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/module1.h"
#include "ui/numericfield.h"
#include "ui/windows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace mamekazoe {
namespace {
// Twips: the client area below the menu bar, and its place on the screen.
constexpr QRect kClient{1890, 2025, 3915, 2625};

// Twips; the option buttons are placed inside Fra式別. Table order is the
// focus order.
constexpr DesignRow kDesign[] = {
    {u"Fra式別", Kind::Frame, nullptr, u"式別", 120, 120, 2055, 1815},
    {u"Opt式別(0)", Kind::Option, u"Fra式別", u"馬連・枠連・ワイド", 120, 240, 1815, 495},
    {u"Opt式別(1)", Kind::Option, u"Fra式別", u"馬単", 120, 720, 855, 255},
    {u"Opt式別(2)", Kind::Option, u"Fra式別", u"3連複", 120, 1080, 855, 255},
    {u"Opt式別(3)", Kind::Option, u"Fra式別", u"3連単", 120, 1440, 855, 255},
    {u"TxtLeft", Kind::Text, nullptr, u"6", 2280, 240, 495, 270, {}, DesignFlag::RightAlign},
    {u"Label1", Kind::Label, nullptr, u"頭BOX", 2880, 240, 735, 255},
    {u"Label3", Kind::Label, nullptr, u"金額：", 2280, 720, 495, 255},
    {u"Txt金額", Kind::Text, nullptr, u"100", 2760, 720, 735, 270, {}, DesignFlag::RightAlign, 5},
    {u"Label4", Kind::Label, nullptr, u"円", 3600, 720, 255, 255},
    {u"CmdCalc", Kind::Button, nullptr, u"計算！", 2280, 1440, 1335, 495},
    {u"LblAns", Kind::Label, nullptr, u"", 120, 2040, 1215, 375, {u"MS UI Gothic", 14.25}, DesignFlag::RightAlign},
    {u"Lbl総額", Kind::Label, nullptr, u"", 1920, 2040, 1815, 375, {u"MS UI Gothic", 11.25}, DesignFlag::RightAlign},
};

// What the result labels show when a calculation started with Enter meets
// a text that cannot be counted or priced.
const QString kNoResult = QStringLiteral("エラー");
const QString kCheckCount = QStringLiteral("頭数を確認");
const QString kCheckAmount = QStringLiteral("金額を確認");
} // namespace

FrmMain::FrmMain()
{
    setObjectName(QStringLiteral("FrmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ボックス"));
    // A fixed-size calculator: no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(appIcon());
    setFont(windowFont());
    createControls();
    createMenus();
    createConnections();
    load();
}

void FrmMain::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("FrmMainClient"));
    const QSize clientSize = twipsRect(0, 0, kClient.width(), kClient.height()).size();
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    const Design design(client, kDesign);
    for (std::size_t i = 0; i < Opt式別.size(); ++i)
        Opt式別[i] = design.get<QRadioButton>(QStringLiteral("Opt式別(%1)").arg(i));
    TxtLeft = design.get<QLineEdit>(u"TxtLeft");
    Txt金額 = design.get<QLineEdit>(u"Txt金額");
    CmdCalc = design.get<QPushButton>(u"CmdCalc");
    LblAns = design.get<QLabel>(u"LblAns");
    Lbl総額 = design.get<QLabel>(u"Lbl総額");

    // Screen readers name the fields after the labels beside them; the
    // result labels are read by their text and described by what they hold.
    TxtLeft->setAccessibleName(QStringLiteral("頭BOX"));
    Txt金額->setAccessibleName(QStringLiteral("金額"));
    LblAns->setAccessibleDescription(QStringLiteral("点数"));
    Lbl総額->setAccessibleDescription(QStringLiteral("総額"));

    // Enter on the focused button clicks it, as on the desktop the design comes from.
    CmdCalc->setAutoDefault(true);

    Opt式別[0]->setChecked(true);
    Opt式別[0]->setFocus();
}

void FrmMain::createMenus()
{
    QMenu* mnuTool = menuBar()->addMenu(QStringLiteral("他のツール(&E)"));
    mnuTool->setObjectName(QStringLiteral("MnuTool"));
    mnuTool->menuAction()->setObjectName(QStringLiteral("MnuTool"));
    MnuFormation = mnuTool->addAction(QStringLiteral("フォーメーション(&F)"));
    MnuFormation->setObjectName(QStringLiteral("MnuFormation"));
    MnuMulti = mnuTool->addAction(QStringLiteral("マルチ(流し)(&M)"));
    MnuMulti->setObjectName(QStringLiteral("MnuMulti"));
    // The formation and multi calculators are not part of this build yet.
    MnuFormation->setEnabled(false);
    MnuMulti->setEnabled(false);
    QAction* mnuBar = mnuTool->addSeparator();
    mnuBar->setObjectName(QStringLiteral("MnuBar"));
    MnuCopyPaste = mnuTool->addAction(QStringLiteral("コピペ用ウィンドウ表示(&W)"));
    MnuCopyPaste->setObjectName(QStringLiteral("MnuCopyPaste"));
    MnuCopyPaste->setCheckable(true);
    MenuVersion = menuBar()->addAction(QStringLiteral("バージョン情報(&V)"));
    MenuVersion->setObjectName(QStringLiteral("MenuVersion"));

    // The window is the design client area plus the menu bar; its top-left
    // corner lands on the design position at first show.
    const int barHeight = menuBar()->sizeHint().height();
    const QSize clientSize = centralWidget()->size();
    setFixedSize(clientSize.width(), clientSize.height() + barHeight);
    setGeometry(QRect(QPoint(twips(kClient.x()), twips(kClient.y())), size()));
}

void FrmMain::createConnections()
{
    for (QRadioButton* opt : Opt式別) {
        tabToCheckedOnly(opt);
        // toggled, not clicked: a selection made from code must run the handler too.
        connect(opt, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                familyClick();
        });
    }
    connect(CmdCalc, &QPushButton::clicked, this, &FrmMain::calculate);
    new NumericField(TxtLeft, [this] { calculate(); },
                     LeaveCheck{2, 18, QStringLiteral("点数に間違いがあります。\r\n2～18の範囲でお願いします"),
                                QStringLiteral("入力エラー"), true});
    new NumericField(Txt金額, [this] { calculate(); },
                     LeaveCheck{100, 99000, QStringLiteral("金額に誤りがあります。\r\n100～99000円の範囲でお願いします。"),
                                QStringLiteral("エラー"), false});
    connect(MnuCopyPaste, &QAction::triggered, this, &FrmMain::copyPasteClick);
    connect(MenuVersion, &QAction::triggered, this, [this] { Windows::showVersion(this); });
}

void FrmMain::load()
{
    SelType = 0;
    Opt式別[0]->setText(QStringLiteral("馬連・枠連・ワイド"));
    MnuCopyPaste->setChecked(Module1::ClipEnabled);
}

void FrmMain::familyClick()
{
    for (std::size_t i = 0; i < Opt式別.size(); ++i) {
        if (Opt式別[i]->isChecked()) {
            SelType = static_cast<std::int16_t>(i);
            return;
        }
    }
}

void FrmMain::calculate()
{
    const auto family = static_cast<BoxFamily>(SelType);
    const std::optional<std::int16_t> n = ToInt16(TxtLeft->text().toStdString());
    const std::optional<std::int32_t> count = n ? BoxCount(*n, family) : std::nullopt;
    if (!count) {
        LblAns->setText(kNoResult);
        Lbl総額->setText(kCheckCount);
        TxtLeft->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString label = QString::fromUtf8(BoxLabel(family));
    Module1::ClipText = label;

    const std::optional<std::int32_t> amount = ToInt32(Txt金額->text().toStdString());
    const std::optional<std::string> total = amount ? TotalText(*count, *amount) : std::nullopt;
    Lbl総額->setText(total ? QString::fromStdString(*total) : kCheckAmount);
    LblAns->setText(QString::fromStdString(CountText(*count)));

    TxtLeft->setFocus(Qt::OtherFocusReason);

    // Without a total there is nothing sound to copy.
    if (!Module1::ClipEnabled || !total)
        return;
    Module1::ClipText = label + TxtLeft->text() + u"頭ボックス 各" + Txt金額->text() + u"円";
    FrmClipBoard* clip = Windows::frmClipBoard();
    clip->DispMessage(LblAns->text(), Lbl総額->text());
    clip->showWithoutFocus();
}

void FrmMain::copyPasteClick()
{
    // The action has already flipped its own check mark.
    Module1::ClipEnabled = MnuCopyPaste->isChecked();
}

} // namespace mamekazoe
