// The floors for the switches between the calculators and for the About
// window: a bare Qt Widgets program with the same widgets, texts, fonts and
// geometry (pixels at 96 dpi), and nothing else. One top-level window stays
// on show; a key in its tools menu builds the next calculator's content and
// menu bar fresh and drops the old ones. Alt+V opens a modal dialog with the
// About window's labels.
//
// Usage: floor_calculators switch|about N
//   prints "STEP<TAB>MS" for N rounds of its openings, on $DISPLAY
// The fonts are asked for by the installed names the program ends up with.
#include "paintclock.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <initializer_list>
#include <span>
#include <vector>

namespace {

enum class Kind { Frame, Option, Check, Text, Label, Button };

// One widget of a calculator. A row's parent must stand earlier in the same table, because build()
// looks it up among the widgets it has already made.
struct Row {
    Kind kind;
    const char16_t* name;
    int parent; // index of the frame in the same table, -1: the client area
    const char16_t* text;
    // Relative to the parent: the first option of kBox, at 8, 19 in a frame at 8, 8, lands at 16,
    // 27 in the client area.
    int x, y, w, h;
    qreal points = 0; // 0: the window's font
    bool right = false;
    bool on = false; // checked; frames: hidden
    // Read for text fields only; 0 keeps QLineEdit's own limit, since passing 0 on would leave no
    // room for text.
    int maxLength = 0;
};

constexpr Row kBox[] = {
    {Kind::Frame, u"Fra式別", -1, u"式別", 8, 8, 137, 121},
    {Kind::Option, u"Opt式別(0)", 0, u"馬連・枠連・ワイド", 8, 19, 121, 33, 0, false, true},
    {Kind::Option, u"Opt式別(1)", 0, u"馬単", 8, 51, 57, 17},
    {Kind::Option, u"Opt式別(2)", 0, u"3連複", 8, 75, 57, 17},
    {Kind::Option, u"Opt式別(3)", 0, u"3連単", 8, 99, 57, 17},
    {Kind::Text, u"TxtLeft", -1, u"6", 152, 16, 33, 18, 0, true},
    {Kind::Label, u"Label1", -1, u"頭BOX", 192, 16, 49, 17},
    {Kind::Label, u"Label3", -1, u"金額：", 152, 48, 33, 17},
    {Kind::Text, u"Txt金額", -1, u"100", 184, 48, 49, 18, 0, true, false, 5},
    {Kind::Label, u"Label4", -1, u"円", 240, 48, 17, 17},
    {Kind::Button, u"CmdCalc", -1, u"計算！", 152, 96, 89, 33},
    {Kind::Label, u"LblAns", -1, u"", 8, 136, 81, 25, 14.25, true},
    {Kind::Label, u"Lbl総額", -1, u"", 128, 136, 121, 25, 11.25, true},
};

// The two frames make two separate radio groups. The 軸数 options name parent 3 because Frame2 is
// row 3, counting from 0.
constexpr Row kMulti[] = {
    {Kind::Frame, u"Frame1", -1, u"式別", 8, 8, 129, 41},
    {Kind::Option, u"Optマルチ(0)", 0, u"馬単", 8, 19, 49, 19},
    {Kind::Option, u"Optマルチ(1)", 0, u"3連単", 64, 19, 57, 19, 0, false, true},
    {Kind::Frame, u"Frame2", -1, u"軸数", 144, 8, 129, 41},
    {Kind::Option, u"Opt軸数(0)", 3, u"軸1頭", 8, 19, 57, 19, 0, false, true},
    {Kind::Option, u"Opt軸数(1)", 3, u"軸2頭", 68, 19, 57, 19},
    {Kind::Label, u"Label2", -1, u"相手の数：", 8, 72, 64, 17},
    {Kind::Text, u"TxtNum馬", -1, u"17", 72, 72, 41, 18, 0, true, false, 2},
    {Kind::Label, u"Label1", -1, u"頭", 120, 72, 25, 17},
    {Kind::Label, u"Label3", -1, u"金額：", 8, 96, 33, 17},
    {Kind::Text, u"Txt金額", -1, u"100", 48, 96, 65, 18, 0, true, false, 5},
    {Kind::Label, u"Label4", -1, u"円", 120, 96, 25, 17},
    {Kind::Check, u"Chkマルチ", -1, u"マルチ", 184, 72, 73, 17, 0, false, true},
    {Kind::Label, u"LblAns", -1, u"", 152, 104, 113, 25, 14.25, true},
    {Kind::Button, u"CmdCalc", -1, u"計算！", 16, 136, 89, 33},
    {Kind::Label, u"Lbl総額", -1, u"", 152, 136, 113, 25, 14.25, true},
};

// The horse boxes of the three columns are added by one loop.
constexpr Row kFormation[] = {
    {Kind::Frame, u"Fra式別", -1, u"式別", 8, 0, 209, 65},
    {Kind::Option, u"Opt式別(0)", 0, u"馬連・ワイド", 8, 19, 89, 17, 0, false, true},
    {Kind::Option, u"Opt式別(1)", 0, u"枠連", 104, 19, 49, 17},
    {Kind::Option, u"Opt式別(2)", 0, u"馬単", 8, 43, 49, 17},
    {Kind::Option, u"Opt式別(3)", 0, u"3連複", 72, 43, 57, 17},
    {Kind::Option, u"Opt式別(4)", 0, u"3連単", 144, 43, 57, 17},
    {Kind::Text, u"TxtNum馬", -1, u"18", 16, 72, 41, 18, 0, true},
    {Kind::Label, u"Label1", -1, u"頭立て", 64, 72, 41, 17},
    {Kind::Label, u"Label3", -1, u"金額：", 104, 72, 33, 17},
    {Kind::Text, u"Txt金額", -1, u"100", 136, 72, 49, 18, 0, true, false, 5},
    {Kind::Label, u"Label4", -1, u"円", 192, 72, 17, 17},
    {Kind::Frame, u"Fra馬(0)", -1, u"1頭目", 8, 96, 57, 313},
    {Kind::Frame, u"Fra馬(1)", -1, u"2頭目", 80, 96, 57, 313},
    {Kind::Frame, u"Fra馬(2)", -1, u"3頭目", 152, 96, 57, 313, 0, false, true},
    {Kind::Check, u"Chk全選択1", -1, u"全選択", 16, 413, 57, 19},
    {Kind::Check, u"Chk全選択2", -1, u"全選択", 80, 413, 57, 19},
    {Kind::Check, u"Chk全選択3", -1, u"全選択", 152, 413, 57, 19},
    {Kind::Button, u"CmdCalc", -1, u"計算！", 8, 432, 89, 49},
    {Kind::Label, u"LblAns", -1, u"", 104, 440, 105, 21, 14.25, true},
    {Kind::Label, u"Txt総額", -1, u"", 104, 464, 105, 17, 12, true},
};
// Row of Fra馬(0) in kFormation. build() also relies on the next two rows being the other column
// frames and on Chk全選択3 being five rows further, at 16. A row added above shifts this number; the
// order from here on must stay.
constexpr int kFirstHorseFrame = 11;

struct Calculator {
    const char16_t* name;
    const char16_t* title;
    int width, height; // client area, below the menu bar
    std::span<const Row> rows;
    const char16_t* tools;
    // The two items of the tools menu and the calculators they build.
    const char16_t* items[2];
    // targets[i] is the calculator that items[i] builds.
    int targets[2];
};

// These values index kCalculators, so both must keep the same order.
enum { Box, Multi, Formation };

const Calculator kCalculators[] = {
    {u"FrmMain", u"ボックス", 261, 175, kBox, u"他のツール(&E)", {u"フォーメーション(&F)", u"マルチ(流し)(&M)"},
     {Formation, Multi}},
    {u"FrmMulti", u"マルチ(流し)", 281, 176, kMulti, u"他のツール(&E)", {u"ボックス(&B)", u"フォーメーション(&F)"},
     {Box, Formation}},
    {u"FrmFormation", u"フォーメーション", 223, 495, kFormation, u"他のツール(&T)",
     {u"ボックス(&B)", u"マルチ(流し)(&M)"}, {Box, Multi}},
};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// Returns the first family the font database knows, or the first one asked for if none is
// installed, which leaves the substitution to Qt. The list must not be empty, and the application
// object must exist before the call.
QString installed(std::initializer_list<const char16_t*> families)
{
    for (const char16_t* f : families)
        if (QFontDatabase::hasFamily(text(f)))
            return text(f);
    return text(*families.begin());
}

// main() fills these three before it creates the Window, whose widgets copy them.
QFont g_gothic;
QFont g_serif;
QFont g_sans;

// Changes a copy, so g_gothic keeps its 9 points. At 96 dpi, 14.25 points come to 14.25 * 96 / 72
// = 19 pixels.
QFont sized(qreal points)
{
    QFont f = g_gothic;
    f.setPointSizeF(points);
    return f;
}

QWidget* make(const Row& row, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (row.kind) {
    case Kind::Frame:
        w = new QGroupBox(text(row.text), parent);
        // An explicit hide outlasts the showing of the parent, so Fra馬(2) stays out of sight when
        // the window appears.
        w->setHidden(row.on);
        break;
    // Radio buttons with the same parent exclude each other: if two rows of one frame were on, the
    // later would clear the earlier.
    case Kind::Option: {
        auto* option = new QRadioButton(text(row.text), parent);
        option->setChecked(row.on);
        w = option;
        break;
    }
    case Kind::Check: {
        auto* check = new QCheckBox(text(row.text), parent);
        check->setChecked(row.on);
        w = check;
        break;
    }
    case Kind::Text: {
        auto* edit = new QLineEdit(text(row.text), parent);
        if (row.right)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.maxLength)
            edit->setMaxLength(row.maxLength);
        w = edit;
        break;
    }
    case Kind::Label: {
        auto* label = new QLabel(text(row.text), parent);
        label->setAlignment((row.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        w = label;
        break;
    }
    case Kind::Button:
        w = new QPushButton(text(row.text), parent);
        break;
    }
    w->setObjectName(text(row.name));
    // Without a size of its own the widget takes the application font set in main().
    if (row.points)
        w->setFont(sized(row.points));
    w->setGeometry(row.x, row.y, row.w, row.h);
    return w;
}

class Window : public QMainWindow {
public:
    // The box calculator comes first because kCycle starts from it.
    Window() { build(Box); }

    // The calculator's content and menus, new; the old ones go.
    void build(int kind)
    {
        const Calculator& c = kCalculators[kind];
        setWindowTitle(text(c.title));
        // It has no parent yet; setCentralWidget() below takes ownership of it and so of
        // everything made inside.
        auto* client = new QWidget;
        // The timing of a switch ends on this name: paintclock looks for it from the painted
        // widget up through its parents, so a paint of any widget inside the client counts too.
        client->setObjectName(text(c.name));
        client->setFixedSize(c.width, c.height);
        std::vector<QWidget*> made;
        // made[i] is the widget of row i, which both the parent lookup and the fixed indices below
        // depend on.
        for (const Row& row : c.rows)
            made.push_back(make(row, row.parent < 0 ? client : made[row.parent]));
        if (kind == Formation) {
            for (int column = 0; column < 3; ++column) {
                QWidget* frame = made[kFirstHorseFrame + column];
                for (int k = 1; k <= 18; ++k) {
                    // The boxes are 16 pixels apart: box 1 starts at 19, and box 18 at 3 + 288 =
                    // 291 and ends at 308, inside the frame's 313. Two-digit numbers get 8 pixels
                    // more width.
                    auto* box = new QCheckBox(QString::number(k), frame);
                    box->setGeometry(8, 3 + 16 * k, k < 10 ? 33 : 41, 17);
                }
            }
            // The table cannot hide a check box, since on means checked for that kind. This one
            // goes with the third column's frame, which its own row hides.
            made[kFirstHorseFrame + 5]->hide(); // Chk全選択3
        }
        // Row 1 is the first radio button in all three tables.
        made[1]->setFocus();

        auto* bar = new QMenuBar;
        // Keeps the bar inside the window even where the desktop has a global menu, so that its
        // height belongs to the window's.
        bar->setNativeMenuBar(false);
        QMenu* tools = bar->addMenu(text(c.tools));
        // The target is copied into the lambda, because i is gone by the time the item is
        // triggered.
        for (int i = 0; i < 2; ++i)
            connect(tools->addAction(text(c.items[i])), &QAction::triggered, this,
                    [this, target = c.targets[i]] { build(target); });
        tools->addSeparator();
        tools->addAction(QStringLiteral("コピペ用ウィンドウ表示(&W)"))->setCheckable(true);
        connect(bar->addAction(QStringLiteral("バージョン情報(&V)")), &QAction::triggered, this, &Window::about);
        // QMainWindow deletes the old bar, and the old client in the next call, later from the
        // event loop. That delay matters: the item that led here belongs to the old bar's menu,
        // and its signal is still being handled.
        setMenuBar(bar);
        setCentralWidget(client);
        // Leaves the client its full height: with a bar 20 pixels high, the box window becomes 261
        // x 195.
        setFixedSize(c.width, c.height + bar->sizeHint().height());
        m_kind = kind;
    }

    int kind() const { return m_kind; }

private:
    // exec() runs its own event loop, so the key press that opened the dialog returns only after
    // it closes. In a timed opening paintclock closes it by a timer after the first paint, when
    // the end time is already stored.
    void about()
    {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("FrmVersion"));
        dialog.setWindowTitle(QStringLiteral("バージョン情報"));
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        dialog.setFixedSize(299, 204);
        // Returns the label so that the caller can go on to set its frame, colour or word wrap.
        const auto label = [](QWidget* parent, const char16_t* s, QRect place, const QFont& font) {
            auto* l = new QLabel(text(s), parent);
            l->setFont(font);
            l->setGeometry(place);
            return l;
        };
        label(&dialog, u"まめかぞえ Ver1.2", {8, 8, 257, 25}, sized(14.25));
        label(&dialog, u"著作・製作", {88, 48, 65, 17}, g_gothic);
        label(&dialog, u"まめかぞえ作者", {96, 64, 185, 33}, g_serif)->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* frame = new QGroupBox(QStringLiteral("製作者の情報"), &dialog);
        frame->setGeometry(8, 112, 273, 89);
        label(frame, u"Eメール：", {8, 24, 65, 17}, g_gothic);
        QLabel* mail = label(frame, u"bugs@mamekazoe.example", {88, 24, 169, 17}, g_sans);
        // Starts from the label's own palette, so only the text colour changes.
        QPalette pal = mail->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        mail->setPalette(pal);
        mail->setCursor(Qt::UpArrowCursor);
        label(frame, u"バグ等ありましたら上記メアドまで報告してください。", {8, 48, 249, 26}, g_gothic)
            ->setWordWrap(true);
        dialog.exec();
    }

    int m_kind = Box;
};

// The program's switch cycle: box, formation, multi, box.
struct Step {
    // Printed as the first column of the result line.
    const char* name;
    Qt::Key menu;
    Qt::Key item;
    const char16_t* target;
};
// Each step starts from the calculator the last one left, so the order is fixed: Alt+E opens the
// tools menu of the box and multi calculators, but Alt+T that of the formation. The last step
// returns to the box, ready for the next round.
constexpr Step kCycle[] = {
    {"to formation", Qt::Key_E, Qt::Key_F, u"FrmFormation"},
    {"to multi", Qt::Key_T, Qt::Key_M, u"FrmMulti"},
    {"to box", Qt::Key_E, Qt::Key_B, u"FrmMain"},
};

} // namespace

int main(int argc, char* argv[])
{
    // It must be this class and not a plain QApplication, because paintclock casts the application
    // instance to it.
    paintclock::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The count is tested first, which keeps args[1] and args[2] within range.
    if (args.size() < 3 || (args[1] != u"switch" && args[1] != u"about"))
        paintclock::die("usage: floor_calculators switch|about N");
    // Text that is not a number gives 0, and so no rounds.
    const int n = args[2].toInt();
    const QString gothic = installed({u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic"});
    g_gothic = QFont(gothic, 9);
    QApplication::setFont(g_gothic);
    g_serif = QFont(installed({u"Liberation Serif", u"Tinos", u"DejaVu Serif", u"IPAPMincho"}));
    // The gothic family stands second to supply the Japanese characters the serif one may lack.
    g_serif.setFamilies({g_serif.family(), gothic});
    g_serif.setPointSizeF(15.75);
    g_serif.setBold(true);
    g_sans = QFont(installed({u"Liberation Sans", u"Arimo", u"DejaVu Sans", u"IPAPGothic"}));
    g_sans.setFamilies({g_sans.family(), gothic});
    g_sans.setPointSizeF(9);
    g_sans.setUnderline(true);

    Window window;
    window.show();
    paintclock::settle(&window);
    paintclock::pauseAfterStart();
    for (int i = 0; i < n; ++i) {
        if (args[1] == u"about") {
            // The pause lets the menu bar item's highlight from the previous round run out, and
            // settle() then makes sure the window has the keyboard back from the closed dialog.
            paintclock::pauseBetweenOpenings();
            paintclock::settle(&window);
            // The final true has the dialog closed once painted; without it the key press would
            // stay inside exec() and no time would be printed.
            std::printf("about\t%.3f\n", paintclock::timeKey(&window, Qt::Key_V, Qt::AltModifier,
                                                             QStringLiteral("FrmVersion"), true));
        } else {
            for (const Step& step : kCycle) {
                // Opening the menu is not timed. The popup returned holds the keyboard, so the
                // item's key goes to it without Alt.
                QWidget* menu = paintclock::openMenu(&window, step.menu);
                std::printf("%s\t%.3f\n", step.name,
                            paintclock::timeKey(menu, step.item, Qt::NoModifier, text(step.target)));
            }
        }
        // Runs the deletions and events still pending, so they do not fall into the next round's
        // timing.
        paintclock::spin(5);
    }
    std::fflush(stdout);
    return 0;
}
