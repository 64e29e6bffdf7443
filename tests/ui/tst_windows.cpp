// Start-up, the switches between the calculators, and the end of the run.
#include "uitest.h"

#include "ui/calculatorwindow.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/windows.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::Calculator;
using mamekazoe::CalculatorWindow;
namespace Windows = mamekazoe::Windows;

// Lets a Calculator be stored in a QVariant, which the data columns and QFETCH below rely on. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(mamekazoe::Calculator)

namespace {
// Object names of the top-level widgets on screen. Calculators sit inside the calculator window as
// child widgets, so they don't appear here, and a stray window without a name still adds an empty
// entry and fails the comparison.
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    // topLevelWidgets() promises no order, so the list is sorted and expected lists have to be
    // written in sorted order too.
    names.sort();
    return names;
}

// Gets the calculator through the accessor that builds it when there is none yet. Tests use it to
// set up a starting state; to ask whether a calculator exists, use open(), since load() would
// create the very thing being looked for.
QWidget* load(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return Windows::frmMain();
    case Calculator::Multi: return Windows::frmMulti();
    case Calculator::Formation: return Windows::frmFormation();
    }
    return nullptr;
}

QWidget* open(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return openFrmMain();
    case Calculator::Multi: return openFrmMulti();
    case Calculator::Formation: return openFrmFormation();
    }
    return nullptr;
}

// What a freshly built calculator has to look like, written out here as literals so that the
// expectation doesn't come from the forms themselves.
struct Design {
    QString window;
    QString title;
    QString field;      // a field whose design text shows a fresh window
    QString fieldText;
    QSize client;       // twips
};

// The field texts differ from the "1", "7" and "9" that the tests type in, so a rebuilt calculator
// can be told from one that kept its contents.
Design design(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return {u"FrmMain"_s, u"ボックス"_s, u"TxtLeft"_s, u"6"_s, {3915, 2625}};
    case Calculator::Multi: return {u"FrmMulti"_s, u"マルチ(流し)"_s, u"TxtNum馬"_s, u"17"_s, {4215, 2640}};
    case Calculator::Formation:
        return {u"FrmFormation"_s, u"フォーメーション"_s, u"TxtNum馬"_s, u"18"_s, {3345, 7425}};
    }
    return {};
}

QSize twipsSize(QSize design)
{
    // The conversion goes through the program's own twipsRect, so whatever rounding it applies is
    // in the expected size as well.
    return mamekazoe::twipsRect(0, 0, design.width(), design.height()).size();
}

// The calculator window holds kind, fresh, as its only content: its title,
// one menu bar on show with the page's menus and nothing else's, its design
// client size, and a size the user cannot change.
void expectHolding(CalculatorWindow* window, Calculator kind)
{
    auto* calc = qobject_cast<mamekazoe::CalculatorPage*>(open(kind));
    QVERIFY(calc);
    QCOMPARE(window->page(), calc);
    QCOMPARE(calc->parentWidget(), window);
    QCOMPARE(calc->objectName(), design(kind).window);
    QCOMPARE(window->windowTitle(), design(kind).title);
    QVERIFY(calc->isVisible());
    QCOMPARE(calc->size(), twipsSize(design(kind).client));
    QCOMPARE(window->size(), calc->size() + QSize(0, window->menuBar()->height()));
    QCOMPARE(window->minimumSize(), window->size());
    QCOMPARE(window->maximumSize(), window->size());
    QList<QMenuBar*> bars;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            bars << bar;
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0], window->menuBar());
    QCOMPARE(bars[0]->actions(), (QList<QAction*>{calc->toolMenu()->menuAction(), calc->versionItem()}));
    QCOMPARE(calc->mapTo(window, QPoint(0, 0)), QPoint(0, bars[0]->height()));
    QCOMPARE(child<QLineEdit>(calc, design(kind).field)->text(), design(kind).fieldText);
}

// Where the user put the window: a place where every calculator fits the
// offscreen screen, so that nothing has to move it.
const QPoint kUserPlace(217, 43);

// Carries out pending deleteLater() calls at once, for all objects. Test functions run outside an
// event loop, so without this a discarded calculator could still exist when the next check looks.
// Raw pointers to such a calculator must not be used afterwards.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TstWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void startUpShowsTheBoxWindowAlone()
    {
        Module1::setClipEnabled(true);
        Module1::setClipText(u"left over"_s);
        Windows::startUp();
        QCOMPARE(visibleWindows(), QStringList{u"CalculatorWindow"_s});
        QVERIFY(!Module1::ClipEnabled());
        QVERIFY(Module1::ClipText().isEmpty());
        mamekazoe::FrmMain* w = openFrmMain();
        QVERIFY(w);
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        expectHolding(window, Calculator::Box);
        QVERIFY(!child<QAction>(w, u"MnuCopyPaste"_s)->isChecked());
        // The design position is the client area's, below the menu bar.
        QCOMPARE(w->mapToGlobal(QPoint(0, 0)),
                 QPoint(mamekazoe::twips(1890), mamekazoe::twips(2025)));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, u"Opt式別(0)"_s));
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(Windows::frmMain(), w);
        QVERIFY(!openFrmMulti());
        QVERIFY(!openFrmFormation());
    }

    void switches_data()
    {
        QTest::addColumn<Calculator>("from");
        QTest::addColumn<QString>("item");
        QTest::addColumn<Calculator>("to");
        QTest::newRow("box → formation") << Calculator::Box << u"MnuFormation"_s << Calculator::Formation;
        QTest::newRow("box → multi") << Calculator::Box << u"MnuMulti"_s << Calculator::Multi;
        QTest::newRow("multi → box") << Calculator::Multi << u"MnuBox"_s << Calculator::Box;
        QTest::newRow("multi → formation") << Calculator::Multi << u"MnuFormation"_s << Calculator::Formation;
        QTest::newRow("formation → box") << Calculator::Formation << u"MnuBox"_s << Calculator::Box;
        QTest::newRow("formation → multi") << Calculator::Formation << u"MnuMulti"_s << Calculator::Multi;
    }
    void switches()
    {
        QFETCH(Calculator, from);
        QFETCH(QString, item);
        QFETCH(Calculator, to);

        QWidget* current = load(from);
        current->show();
        QPointer<CalculatorWindow> window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Where the user has moved it, not its design place.
        window->move(kUserPlace);
        QTRY_COMPARE(window->frameGeometry().topLeft(), kUserPlace);
        QPointer<QWidget> discarded = current;

        child<QAction>(current, u"MnuCopyPaste"_s)->trigger();
        QVERIFY(Module1::ClipEnabled());
        Module1::setClipText(u"前の買い目"_s);
        mamekazoe::FrmClipBoard* clip = Windows::frmClipBoard();
        clip->DispMessage(u"3点"_s, u"300円"_s);
        clip->showWithoutFocus();
        const QString clipText = clip->text();

        child<QAction>(current, item)->trigger();
        // Gone from the window at once, deleted once the menu is done.
        QVERIFY(!open(from));
        QVERIFY(current->isHidden());
        settle();
        QVERIFY(!discarded);

        QCOMPARE(Windows::calculatorWindow(), window.data());
        expectHolding(window, to);
        QCOMPARE(window->frameGeometry().topLeft(), kUserPlace);
        QVERIFY(window->isActiveWindow());
        QVERIFY(child<QAction>(open(to), u"MnuCopyPaste"_s)->isChecked());
        QVERIFY(Module1::ClipEnabled());
        QCOMPARE(Module1::ClipText(), u"前の買い目"_s);
        QCOMPARE(openFrmClipBoard(), clip);
        QVERIFY(clip->isVisible());
        QCOMPARE(clip->text(), clipText);
        QCOMPARE(visibleWindows(), QStringList({u"CalculatorWindow"_s, u"FrmClipBoard"_s}));
    }

    // All six switches in one run: one window throughout, never moved, and
    // the keyboard in each new calculator's first control.
    void everySwitchKeepsTheOneWindowInPlace()
    {
        struct Step {
            const char16_t* item;
            Calculator to;
            const char16_t* focus;
        };
        const Step walk[] = {
            {u"MnuFormation", Calculator::Formation, u"Opt式別(0)"}, {u"MnuMulti", Calculator::Multi, u"Optマルチ(1)"},
            {u"MnuBox", Calculator::Box, u"Opt式別(0)"},             {u"MnuMulti", Calculator::Multi, u"Optマルチ(1)"},
            {u"MnuFormation", Calculator::Formation, u"Opt式別(0)"}, {u"MnuBox", Calculator::Box, u"Opt式別(0)"},
        };
        Windows::startUp();
        QPointer<CalculatorWindow> window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->move(kUserPlace);
        QTRY_COMPARE(window->frameGeometry().topLeft(), kUserPlace);
        QWidget* current = openFrmMain();
        for (const Step& step : walk) {
            child<QAction>(current, QString::fromUtf16(step.item))->trigger();
            settle();
            QCOMPARE(Windows::calculatorWindow(), window.data());
            QCOMPARE(visibleWindows(), QStringList{u"CalculatorWindow"_s});
            expectHolding(window, step.to);
            QCOMPARE(window->frameGeometry().topLeft(), kUserPlace);
            current = open(step.to);
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(current, QString::fromUtf16(step.focus)));
        }
    }

    // A switch away from a field holding a text its leave check refuses
    // shows no message: going away with the calculator is no leave, also
    // while the next one, built inside the active window, takes the keyboard.
    void aSwitchFromARefusedFieldShowsNoMessage_data()
    {
        QTest::addColumn<Calculator>("from");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("item");
        QTest::addColumn<Calculator>("to");
        QTest::addColumn<QString>("focus");
        QTest::newRow("box horse count 1 → multi")
            << Calculator::Box << u"TxtLeft"_s << u"MnuMulti"_s << Calculator::Multi << u"Optマルチ(1)"_s;
        QTest::newRow("multi amount 1 → formation")
            << Calculator::Multi << u"Txt金額"_s << u"MnuFormation"_s << Calculator::Formation << u"Opt式別(0)"_s;
        QTest::newRow("formation horse count 1 → box")
            << Calculator::Formation << u"TxtNum馬"_s << u"MnuBox"_s << Calculator::Box << u"Opt式別(0)"_s;
    }
    void aSwitchFromARefusedFieldShowsNoMessage()
    {
        QFETCH(Calculator, from);
        QFETCH(QString, field);
        QFETCH(QString, item);
        QFETCH(Calculator, to);
        QFETCH(QString, focus);
        QWidget* current = load(from);
        current->show();
        QVERIFY(QTest::qWaitForWindowActive(Windows::calculatorWindow()));
        auto* edit = child<QLineEdit>(current, field);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The text goes in while the field has the keyboard, so the switch itself is what takes
        // the focus away from a refused value.
        edit->setText(u"1"_s);
        MessageLog log;
        child<QAction>(current, item)->trigger();
        // Done while the log is still in place, so a message raised during the deletion would
        // count too.
        settle();
        QCOMPARE(log.messages.size(), 0);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(open(to), focus));
    }

    // A window that would stand partly off the screen after a switch moves
    // only as far as needed, and switching back returns it to the user's
    // place; a move of the user's meanwhile is the place from then on.
    void aSwitchKeepsTheWindowOnTheScreen_data()
    {
        QTest::addColumn<Calculator>("from");
        QTest::addColumn<Calculator>("to");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QPoint>("moved"); // -1: at the screen's right or bottom edge
        QTest::newRow("formation past the bottom") << Calculator::Box << Calculator::Formation << QPoint(100, 300)
                                                   << QPoint(100, -1);
        QTest::newRow("multi past the right") << Calculator::Formation << Calculator::Multi << QPoint(560, 20)
                                              << QPoint(-1, 20);
    }
    void aSwitchKeepsTheWindowOnTheScreen()
    {
        QFETCH(Calculator, from);
        QFETCH(Calculator, to);
        QFETCH(QPoint, place);
        QFETCH(QPoint, moved);
        load(from)->show();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QRect room = window->screen()->availableGeometry();
        window->move(place);
        QTRY_COMPARE(window->frameGeometry().topLeft(), place);
        QVERIFY(room.contains(window->frameGeometry()));

        Windows::switchCalculator(open(from), to);
        settle();
        const QRect frame = window->frameGeometry();
        QVERIFY(room.contains(frame));
        QCOMPARE(frame.x(), moved.x() < 0 ? room.right() + 1 - frame.width() : moved.x());
        QCOMPARE(frame.y(), moved.y() < 0 ? room.bottom() + 1 - frame.height() : moved.y());

        Windows::switchCalculator(open(to), from);
        settle();
        QCOMPARE(window->frameGeometry().topLeft(), place);

        Windows::switchCalculator(open(from), to);
        settle();
        QCOMPARE(window->frameGeometry(), frame);
        const QPoint nudged = frame.topLeft() - QPoint(7, 5);
        window->move(nudged);
        QTRY_COMPARE(window->frameGeometry().topLeft(), nudged);
        Windows::switchCalculator(open(to), from);
        settle();
        QCOMPARE(window->frameGeometry().topLeft(), nudged);
    }

    void aCalculatorComesBackFresh_data()
    {
        QTest::addColumn<Calculator>("via");
        QTest::newRow("through multi") << Calculator::Multi;
        QTest::newRow("through formation") << Calculator::Formation;
    }
    void aCalculatorComesBackFresh()
    {
        QFETCH(Calculator, via);
        mamekazoe::FrmMain* box = Windows::frmMain();
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box));
        auto* left = child<QLineEdit>(box, u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClick(left, Qt::Key_9);
        QCOMPARE(left->text(), u"9"_s);

        Windows::switchCalculator(box, via);
        settle();
        QWidget* middle = open(via);
        QVERIFY(middle);
        Windows::switchCalculator(middle, Calculator::Box);
        settle();

        box = openFrmMain();
        QVERIFY(box);
        QCOMPARE(child<QLineEdit>(box, u"TxtLeft"_s)->text(), u"6"_s);
        QVERIFY(!child<QAction>(box, u"MnuCopyPaste"_s)->isChecked());
        QCOMPARE(visibleWindows(), QStringList{u"CalculatorWindow"_s});
    }

    void versionItemShowsTheAboutWindowModal_data()
    {
        QTest::addColumn<Calculator>("kind");
        // The item's object name is a column because box calls it MenuVersion and the other two
        // MnuVersion.
        QTest::addColumn<QString>("item");
        QTest::newRow("box") << Calculator::Box << u"MenuVersion"_s;
        QTest::newRow("multi") << Calculator::Multi << u"MnuVersion"_s;
        QTest::newRow("formation") << Calculator::Formation << u"MnuVersion"_s;
    }
    void versionItemShowsTheAboutWindowModal()
    {
        QFETCH(Calculator, kind);
        QFETCH(QString, item);
        QWidget* w = load(kind);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QString field = design(kind).field;
        // No calculator starts with 7 in this field, so finding it again at the end shows that the
        // calculator wasn't rebuilt.
        child<QLineEdit>(w, field)->setText(u"7"_s);

        QString seen;
        bool modal = false;
        QWidget* owner = nullptr;
        QWindow* transientFor = nullptr;
        // Registered before the trigger, since the results are read as soon as trigger() returns.
        // The properties are copied out inside the callback, while the about window is certain to
        // exist.
        closeNextModal([&](QWidget* about) {
            seen = about->objectName();
            modal = about->windowModality() == Qt::ApplicationModal;
            owner = about->parentWidget();
            transientFor = about->windowHandle()->transientParent();
        });
        child<QAction>(w, item)->trigger();
        QCOMPARE(seen, u"FrmVersion"_s);
        // Over the calculator window, for compositors that place dialogs,
        // and blocking the bet text window too.
        QVERIFY(modal);
        // The owner is the outer window, not the calculator, which is only a child widget in it.
        QCOMPARE(owner, w->window());
        QCOMPARE(transientFor, w->window()->windowHandle());
        settle();
        // The calculator goes on as it was.
        QCOMPARE(open(kind), w);
        QCOMPARE(child<QLineEdit>(w, field)->text(), u"7"_s);
    }

    // A maximize (Qt's own title bar offers it on Wayland, some window
    // managers too) leaves the fixed-size calculator as and where it was.
    void maximizeLeavesTheCalculatorInPlace_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::addColumn<int>("state");
        QTest::newRow("box maximized") << Calculator::Box << int(Qt::WindowMaximized);
        QTest::newRow("formation maximized") << Calculator::Formation << int(Qt::WindowMaximized);
        QTest::newRow("multi full screen") << Calculator::Multi << int(Qt::WindowFullScreen);
    }
    void maximizeLeavesTheCalculatorInPlace()
    {
        QFETCH(Calculator, kind);
        QFETCH(int, state);
        load(kind)->show();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->move(kUserPlace);
        QTRY_COMPARE(window->frameGeometry().topLeft(), kUserPlace);
        const QRect before = window->frameGeometry();
        QSignalSpy changes(window->windowHandle(), &QWindow::windowStateChanged);
        window->windowHandle()->setWindowStates(Qt::WindowStates(state));
        // The platform took the state, then the window gave it up.
        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(changes.first().value(0).value<Qt::WindowState>(), Qt::WindowState(state));
        QTRY_COMPARE(window->windowHandle()->windowStates(), Qt::WindowNoState);
        QCOMPARE(window->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(window->frameGeometry(), before);
        expectHolding(window, kind);
    }

    // Where the platform activates the bet text window as it appears, as
    // Wayland compositors and the offscreen platform do, the calculator
    // window asks for the keyboard back.
    void betTextWindowHandsTheKeyboardBack()
    {
        Windows::startUp();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Created once the calculator window is active, so that the spy records only the focus
        // changes that follow.
        QSignalSpy activated(qApp, &QGuiApplication::focusWindowChanged);
        Module1::setClipEnabled(true);
        mamekazoe::FrmClipBoard* clip = Windows::frmClipBoard();
        clip->DispMessage(u"15点"_s, u"1,500円"_s);
        clip->showWithoutFocus();
        QVERIFY(QTest::qWaitForWindowExposed(clip));
        // Searches the recorded changes instead of the present state, because the bet text window
        // may hold the focus only for a moment.
        const auto activatedClip = [&] {
            return std::any_of(activated.cbegin(), activated.cend(), [clip](const QList<QVariant>& args) {
                return args.value(0).value<QWindow*>() == clip->windowHandle();
            });
        };
        // Must come before the next check: until the bet text window has been activated, the
        // calculator window is still active and the check would pass without any handing back.
        QTRY_VERIFY(activatedClip());
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // Gives a late activation time to arrive, so that the second look shows the keyboard stays
        // where it was returned.
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), window);
    }

    // Where the compositor keeps the keyboard with the bet text window as it
    // appears (sway's "urgent", weston), what the user types on right away
    // still reaches the calculator's field; once the user has clicked into
    // the bet text window, its keys are its own (Ctrl+A selects its text).
    void betTextWindowPassesEarlyKeysOn_data()
    {
        QTest::addColumn<bool>("clickedFirst");
        QTest::newRow("typed on at once") << false;
        QTest::newRow("after a click in it") << true;
    }
    void betTextWindowPassesEarlyKeysOn()
    {
        QFETCH(bool, clickedFirst);
        Windows::startUp();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* left = child<QLineEdit>(openFrmMain(), u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClick(left, Qt::Key_Delete);
        QCOMPARE(left->text(), QString());
        Module1::setClipEnabled(true);
        mamekazoe::FrmClipBoard* clip = Windows::frmClipBoard();
        clip->DispMessage(u"15点"_s, u"1,500円"_s);
        clip->showWithoutFocus();
        QVERIFY(QTest::qWaitForWindowExposed(clip));
        auto* text = clip->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        if (clickedFirst)
            QTest::mouseClick(clip->windowHandle(), Qt::LeftButton, {}, text->mapTo(clip, text->rect().center()));
        // Through the bet text window's own window, as the compositor sends them.
        QTest::keyClick(clip->windowHandle(), Qt::Key_1);
        QTest::keyClick(clip->windowHandle(), Qt::Key_2);
        QTest::keyClick(clip->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        if (clickedFirst) {
            QCOMPARE(left->text(), QString());
            QCOMPARE(text->textCursor().selectedText().isEmpty(), false);
        } else {
            QCOMPARE(left->text(), u"12"_s);
            QCOMPARE(left->selectedText(), u"12"_s);
            QVERIFY(!text->textCursor().hasSelection());
            QTRY_COMPARE(QApplication::activeWindow(), window);
        }
    }

    // A menu's access key typed on opens the calculator's menu, as it would
    // have there, and never lands in the field as a letter.
    void betTextWindowPassesMenuKeysOn()
    {
        Windows::startUp();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPointer<QLineEdit> left = child<QLineEdit>(openFrmMain(), u"TxtLeft"_s);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::keyClick(left, Qt::Key_Delete);
        Module1::setClipEnabled(true);
        mamekazoe::FrmClipBoard* clip = Windows::frmClipBoard();
        clip->DispMessage(u"15点"_s, u"1,500円"_s);
        clip->showWithoutFocus();
        QVERIFY(QTest::qWaitForWindowExposed(clip));
        // As a compositor leaves it that does not hand the activation back
        // at once: the calculator's shortcuts do not match there.
        clip->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), clip);
        QTest::keyClick(clip->windowHandle(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(left->text(), QString());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"MnuTool"_s);
        QCOMPARE(QApplication::activePopupWidget()->parentWidget(), openFrmMain());
        // The open menu has the keyboard now.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
        settle();
        QTRY_VERIFY(openFrmMulti());
    }

    void betTextWindowOutlivesTheCalculator_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::newRow("box") << Calculator::Box;
        QTest::newRow("multi") << Calculator::Multi;
        QTest::newRow("formation") << Calculator::Formation;
    }
    void betTextWindowOutlivesTheCalculator()
    {
        QFETCH(Calculator, kind);
        QWidget* w = load(kind);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        child<QAction>(w, u"MnuCopyPaste"_s)->trigger();
        QTest::mouseClick(child<QWidget>(w, u"CmdCalc"_s), Qt::LeftButton);
        mamekazoe::FrmClipBoard* clip = openFrmClipBoard();
        QVERIFY(clip && clip->isVisible());

        // The title bar's close button closes the calculator window.
        w->window()->close();
        settle();
        QVERIFY(!open(kind));
        QCOMPARE(visibleWindows(), QStringList{u"FrmClipBoard"_s});

        // Closing it leaves no window: the run ends.
        clip->close();
        QCOMPARE(visibleWindows(), QStringList());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TstWindows)
#include "tst_windows.moc"
