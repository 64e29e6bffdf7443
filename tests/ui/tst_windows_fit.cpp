// Each calculator on the screen it is run with (ctest runs this once per
// screen in tests/ui/screens/, at several DPIs and scale factors): the
// window stands wholly in the screen's available area, at its design size
// where that fits, and otherwise its client scrolls below the menu bar with
// every control reachable, by the keyboard too. With TST_OWN_TITLE_BARS
// set, the same with the program's own title bar in the window.
#include "uitest.h"

#include "ui/calculatorwindow.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/titlebar.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::Calculator;
using mamekazoe::CalculatorWindow;
namespace Windows = mamekazoe::Windows;

Q_DECLARE_METATYPE(mamekazoe::Calculator)

namespace {
mamekazoe::CalculatorPage* open(Calculator kind)
{
    switch (kind) {
    case Calculator::Box: return openFrmMain();
    case Calculator::Multi: return openFrmMulti();
    case Calculator::Formation: return openFrmFormation();
    }
    return nullptr;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the user sees of w: its rectangle in the calculator window's
// coordinates, clipped by every parent on the way (a scroll area's viewport
// among them) and by any title bar of the program's.
QRect seenOf(const QWidget* w, const QWidget* window)
{
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return seen & window->contentsRect();
}

bool wholeInView(const QWidget* w, const QWidget* window)
{
    return seenOf(w, window).size() == w->size();
}

// The controls a user reads or works: every shown leaf control, frames aside.
QList<QWidget*> controlsOf(mamekazoe::CalculatorPage* calc)
{
    QList<QWidget*> out;
    for (QWidget* w : calc->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w);
        if (control && w->isVisibleTo(calc) && !w->objectName().isEmpty())
            out << w;
    }
    return out;
}
} // namespace

class TstWindowsFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { mamekazoe::setOwnTitleBars(qEnvironmentVariableIsSet("TST_OWN_TITLE_BARS")); }
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    // A window the user left partly past the top or left edge comes back
    // onto the screen on a switch: its title bar is never out of reach.
    void pastTheTopLeftComesBack_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::newRow("multi") << Calculator::Multi;
        QTest::newRow("formation") << Calculator::Formation;
    }
    void pastTheTopLeftComesBack()
    {
        QFETCH(Calculator, kind);
        Windows::frmMain()->show();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect room = window->screen()->availableGeometry();
        const QPoint place = room.topLeft() - QPoint(40, 60);
        window->move(place);
        QTRY_COMPARE(window->frameGeometry().topLeft(), place);
        Windows::switchCalculator(openFrmMain(), kind);
        settle();
        QVERIFY(open(kind));
        QTRY_VERIFY(room.contains(window->frameGeometry()));
    }

    // Switched to from the box window standing at a corner of the screen.
    void everyControlIsReachable_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::addColumn<bool>("low"); // from the bottom-right corner, not the top-left
        for (bool low : {false, true}) {
            const char* where = low ? "from low" : "from the top";
            QTest::addRow("box %s", where) << Calculator::Box << low;
            QTest::addRow("multi %s", where) << Calculator::Multi << low;
            QTest::addRow("formation %s", where) << Calculator::Formation << low;
        }
    }
    void everyControlIsReachable()
    {
        QFETCH(Calculator, kind);
        QFETCH(bool, low);
        Windows::frmMain()->show();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect room = window->screen()->availableGeometry();
        const QSize boxFrame = window->frameGeometry().size();
        const QPoint place = low ? room.bottomRight() + QPoint(1, 1) - QPoint(boxFrame.width(), boxFrame.height())
                                 : room.topLeft();
        window->move(place);
        QTRY_COMPARE(window->frameGeometry().topLeft(), place);
        if (kind != Calculator::Box) {
            Windows::switchCalculator(openFrmMain(), kind);
            settle();
        }
        mamekazoe::CalculatorPage* calc = open(kind);
        QVERIFY(calc);
        QTRY_VERIFY2(room.contains(window->frameGeometry()),
                     qPrintable(u"frame %1,%2 %3x%4 on %5x%6"_s.arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(room.width())
                                    .arg(room.height())));

        // The design size wherever the screen holds it, and no scrolling then.
        const QMargins frame = window->windowHandle()->frameMargins();
        auto* scroller = window->findChild<QScrollArea*>(u"CalculatorScroller"_s);
        const QSize design =
            QSize(calc->width(), calc->height() + window->menuBar()->height()).grownBy(mamekazoe::titleBarRoom(window));
        const bool fits = design.grownBy(frame).width() <= room.width() && design.grownBy(frame).height() <= room.height();
        QCOMPARE(!scroller, fits);
        if (scroller)
            qInfo("scrolls in %dx%d", window->width(), window->height());
        QCOMPARE(window->size() == design, fits);
        QVERIFY(window->menuBar()->isVisible());
        QVERIFY(wholeInView(window->menuBar(), window));

        // Every control can be brought into view whole.
        for (QWidget* w : controlsOf(calc)) {
            if (scroller)
                scroller->ensureWidgetVisible(w, 0, 0);
            QVERIFY2(wholeInView(w, window), qPrintable(w->objectName()));
        }

        // Back on the box: its design size, unscrolled, where it was put.
        if (kind != Calculator::Box) {
            Windows::switchCalculator(calc, Calculator::Box);
            settle();
            mamekazoe::CalculatorPage* box = openFrmMain();
            QVERIFY(box);
            QVERIFY(!window->findChild<QScrollArea*>(u"CalculatorScroller"_s));
            QCOMPARE(window->size(),
                     (box->size() + QSize(0, window->menuBar()->height())).grownBy(mamekazoe::titleBarRoom(window)));
            QTRY_COMPARE(window->frameGeometry().topLeft(), place);
        }
    }

    // The keyboard brings what it reaches into view: Tab through the whole
    // window, and the arrow keys down a column of the formation.
    void theKeyboardScrollsToItsControl_data()
    {
        QTest::addColumn<Calculator>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("start");
        QTest::newRow("box by Tab") << Calculator::Box << int(Qt::Key_Tab) << u"Opt式別(0)"_s;
        QTest::newRow("multi by Tab") << Calculator::Multi << int(Qt::Key_Tab) << u"Optマルチ(1)"_s;
        QTest::newRow("formation by Tab") << Calculator::Formation << int(Qt::Key_Tab) << u"Opt式別(0)"_s;
        QTest::newRow("formation by Shift+Tab") << Calculator::Formation << int(Qt::Key_Backtab) << u"Opt式別(0)"_s;
        QTest::newRow("formation down a column") << Calculator::Formation << int(Qt::Key_Down) << u"Chk馬1(1)"_s;
        QTest::newRow("formation up a column") << Calculator::Formation << int(Qt::Key_Up) << u"Chk馬2(18)"_s;
    }
    void theKeyboardScrollsToItsControl()
    {
        QFETCH(Calculator, kind);
        QFETCH(int, key);
        QFETCH(QString, start);
        Windows::frmMain()->show();
        CalculatorWindow* window = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (kind != Calculator::Box) {
            Windows::switchCalculator(openFrmMain(), kind);
            settle();
        }
        mamekazoe::CalculatorPage* calc = open(kind);
        auto* first = child<QWidget>(calc, start);
        QVERIFY(first);
        first->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QList<QWidget*> seen;
        for (int i = 0; i < 80; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && calc->isAncestorOf(focus));
            QVERIFY2(wholeInView(focus, window), qPrintable(focus->objectName()));
            if (seen.contains(focus))
                break;
            seen << focus;
            QTest::keyClick(focus, Qt::Key(key));
        }
        // The walk went somewhere: a column has 18 boxes, the box window's
        // Tab chain 4 stops (its options are one).
        QVERIFY2(seen.size() >= (key == Qt::Key_Tab || key == Qt::Key_Backtab ? 4 : 18),
                 qPrintable(QString::number(seen.size())));
    }
};

QTEST_MAIN(TstWindowsFit)
#include "tst_windows_fit.moc"
