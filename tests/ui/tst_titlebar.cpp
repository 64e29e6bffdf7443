// The program's own title bar, where the desktop draws none: every window
// keeps its client area as it is without one, below a bar that shows the
// whole title (an ellipsis at worst), offers close alone, and shows whether
// its window is active.
#include "uitest.h"

#include "ui/calculatorwindow.h"
#include "ui/frmclipboard.h"
#include "ui/frmversion.h"
#include "ui/message.h"
#include "ui/titlebar.h"
#include "ui/windows.h"

#include <QMap>
#include <QScreen>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;
using mamekazoe::TitleBar;
namespace Windows = mamekazoe::Windows;

namespace {
// Box, Multi and Formation all show in the one calculator window; BetText, About and Message each
// have a window of their own.
enum class Kind { Box, Multi, Formation, BetText, About, Message };
}
// Lets test data columns carry a Kind. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace, which is closed before it and opened again after it.
Q_DECLARE_METATYPE(Kind)

namespace {
void settle()
{
    // Deferred deletes wait for an event loop to run them, and none runs between a test's steps.
    // Sending them by hand, for every receiver, makes closed windows and discarded calculators go
    // now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Null when the window has no bar of its own, which is how the tests tell the two cases apart.
// Only direct children count, under whatever name.
TitleBar* barOf(QWidget* window)
{
    return window->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

bool partOfBar(const QWidget* w, const QWidget* window)
{
    // Climbs from the widget itself up to the window, which is not examined, so a button deep
    // inside the bar counts as part of it just as the bar does.
    for (; w && w != window; w = w->parentWidget())
        if (w->objectName().startsWith(u"TitleBar"))
            return true;
    return false;
}

// What the window holds besides its bar: the client area's size and where
// every named control stands in it.
struct Client {
    QSize size;
    QMap<QString, QRect> controls;
    QString title;
};

Client clientOf(QWidget* window)
{
    // The contents rectangle leaves out the contents margins, so the size matches a window without
    // a bar only if border and bar stand in those margins.
    Client client{window->contentsRect().size(), {}, window->windowTitle()};
    const QPoint origin = window->contentsRect().topLeft();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisibleTo(window) || partOfBar(w, window))
            continue;
        // Measured from the client area's corner, not the window's: a control at (10, 40) in a
        // window whose contents start at (1, 25) is noted at (9, 15), the same as in a window
        // whose contents start at (0, 0).
        const QRect at(w->mapTo(window, QPoint(0, 0)) - origin, w->size());
        // The running count keeps controls of the same name apart, the third one found ending in
        // "@2". It also ties each key to the order of finding, so a control missing or added shows
        // up as a difference in the maps.
        client.controls.insert(w->objectName() + u'@' + QString::number(client.controls.size()), at);
    }
    return client;
}

// Holds plain values and no pointers, as it is compared after the window it describes has been
// closed.
struct Seen {
    Client client;
    QRect window;    // the window's own rectangle
    QRect bar;       // empty without a bar
    QString shown;   // the bar's title as drawn
    int buttons = 0; // the bar's buttons
    bool frameless = false;
};

Seen seenOf(QWidget* window)
{
    Seen seen{clientOf(window), window->rect(), {}, {}, 0, bool(window->windowFlags() & Qt::FramelessWindowHint)};
    if (TitleBar* bar = barOf(window)) {
        seen.bar = bar->geometry();
        seen.shown = bar->shownTitle();
        seen.buttons = int(bar->findChildren<QAbstractButton*>().size());
    }
    return seen;
}

// Opens the window of that kind as the user does, reads it, closes it.
Seen open(Kind kind)
{
    Seen seen;
    QWidget* window = nullptr;
    switch (kind) {
    case Kind::Box:
    case Kind::Multi:
    case Kind::Formation:
        // The box calculator comes first for all three kinds, since a switch starts from the
        // calculator that is open.
        Windows::frmMain()->show();
        if (kind != Kind::Box)
            Windows::switchCalculator(openFrmMain(), kind == Kind::Multi ? mamekazoe::Calculator::Multi
                                                                          : mamekazoe::Calculator::Formation);
        settle();
        window = Windows::calculatorWindow();
        break;
    case Kind::BetText:
        window = Windows::frmClipBoard();
        window->show();
        break;
    case Kind::About:
        window = new mamekazoe::FrmVersion(nullptr);
        window->show();
        break;
    case Kind::Message:
        // With no handler set, showMessage puts up its real dialog, which is what is to be
        // measured. The beginUiTest after it sets the test's own state up again.
        mamekazoe::setMessageHandler({});
        // Arranged before showMessage, which comes back only when the dialog is closed; the
        // reading is taken inside the callback, while the dialog still exists.
        closeNextModal([&seen](QWidget* modal) { seen = seenOf(modal); });
        mamekazoe::showMessage(nullptr, u"エラー"_s, u"頭数は2～18の範囲で入力してください。"_s);
        beginUiTest();
        return seen;
    }
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns one.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
    seen = seenOf(window);
    window->close();
    settle();
    return seen;
}
} // namespace

class TstTitleBar : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup()
    {
        // A failed check leaves its test function early, but cleanup runs even then, so the
        // setting never carries over into the next test.
        mamekazoe::setOwnTitleBars(false);
        endUiTest();
    }

    void everyWindowKeepsItsClientBelowTheBar_data()
    {
        QTest::addColumn<Kind>("kind");
        // Width in pixels of the border on each side, thicker for the window the user can resize.
        QTest::addColumn<int>("border");
        QTest::newRow("box") << Kind::Box << 1;
        QTest::newRow("multi") << Kind::Multi << 1;
        QTest::newRow("formation") << Kind::Formation << 1;
        QTest::newRow("bet text, resizable") << Kind::BetText << 4;
        QTest::newRow("about") << Kind::About << 1;
        QTest::newRow("message") << Kind::Message << 1;
    }
    void everyWindowKeepsItsClientBelowTheBar()
    {
        QFETCH(Kind, kind);
        QFETCH(int, border);
        mamekazoe::setOwnTitleBars(false);
        // The reference reading. The setting is made before each opening, so both readings are of
        // a newly opened window.
        const Seen plain = open(kind);
        QVERIFY(plain.bar.isNull());
        QVERIFY(!plain.frameless);
        // Two empty maps would compare equal below, so make sure there are controls to compare.
        QVERIFY(!plain.client.controls.isEmpty());

        mamekazoe::setOwnTitleBars(true);
        const Seen own = open(kind);
        QVERIFY(own.frameless);
        QVERIFY(!own.bar.isNull());
        // The client area as it is without the bar: same size, every control
        // where it was within it.
        QCOMPARE(own.client.size, plain.client.size);
        QCOMPARE(own.client.controls, plain.client.controls);
        // The bar across the top inside the border, the client right below
        // it, the border round both.
        QCOMPARE(own.bar.topLeft(), QPoint(border, border));
        QCOMPARE(own.bar.width(), own.window.width() - 2 * border);
        // With a border of 1, a client of 261 × 175 and a bar 24 high, the window has to be 263 ×
        // 201.
        QCOMPARE(own.window.size(), plain.client.size + QSize(2 * border, 2 * border + own.bar.height()));
        QVERIFY(own.bar.height() >= QFontMetrics(mamekazoe::windowFont()).height());
        // The design's title whole, and close as its only button.
        QCOMPARE(own.shown, own.client.title);
        QCOMPARE(own.buttons, 1);
    }

    // A bar too narrow for its title ends it with an ellipsis, clear of the
    // close button; one wide enough shows it whole, centred.
    void aTitleTooLongEndsInAnEllipsis_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 600;
        QTest::newRow("narrow") << 120;
        QTest::newRow("about the button alone") << 40;
    }
    void aTitleTooLongEndsInAnEllipsis()
    {
        QFETCH(int, width);
        mamekazoe::setOwnTitleBars(true);
        QWidget* window = Windows::frmClipBoard();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(width, window->height());
        TitleBar* bar = barOf(window);
        QVERIFY(bar);
        // The bet text window has a border of 4 on both sides, so a width of 600 leaves 592 for
        // the bar. Retried, since the layout may follow the resize only with later events.
        QTRY_COMPARE(bar->width(), width - 8);
        const QString title = window->windowTitle();
        const QString shown = bar->shownTitle();
        const QFontMetrics metrics(bar->font());
        const int advance = metrics.horizontalAdvance(title);
        // A centred title needs the button's room on both sides. With a button 30 wide that is 2 ×
        // 46 = 92, so a bar of 592 shows titles up to 500 whole.
        const bool whole = advance + 2 * (bar->closeButton()->width() + 16) <= bar->width();
        if (whole) {
            QCOMPARE(shown, title);
        } else {
            QVERIFY2(shown.endsWith(u'…') || shown.isEmpty(), qPrintable(shown));
            // Without its last character, the ellipsis, the shown text must be the title's
            // beginning. The minimum keeps the count at 0 for an empty text.
            QVERIFY(title.startsWith(shown.chopped(std::min<qsizetype>(1, shown.size()))));
        }
        // As drawn: all of it, left of the button, centred when whole.
        const QImage image = bar->grab().toImage();
        const QRgb ground = image.pixel(1, 1);
        // Start values that any dark pixel replaces; if none is found, right stays -1, which the
        // empty title is checked against.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height() - 1; ++y)
            for (int x = 0; x < bar->closeButton()->x(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(ground) - 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (shown.isEmpty()) {
            QCOMPARE(right, -1);
            return;
        }
        const int ink = right - left + 1;
        const int expected = metrics.horizontalAdvance(shown);
        // Some slack, as the ink of the glyphs does not fill their advance exactly.
        QVERIFY2(std::abs(ink - expected) <= 3, qPrintable(u"%1 px drawn of %2"_s.arg(ink).arg(expected)));
        QVERIFY(right < bar->closeButton()->x() - 2);
        // Ink from 200 to 391 has its middle at 296, that of a bar 592 wide.
        if (whole)
            QVERIFY2(std::abs((left + right + 1) / 2 - bar->width() / 2) <= 2, qPrintable(QString::number(left)));
    }

    void theCloseButtonClosesItsWindow_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("bet text") << Kind::BetText;
        QTest::newRow("about") << Kind::About;
        QTest::newRow("calculator") << Kind::Box;
        QTest::newRow("message") << Kind::Message;
    }
    void theCloseButtonClosesItsWindow()
    {
        QFETCH(Kind, kind);
        mamekazoe::setOwnTitleBars(true);
        // Turns null by itself if closing deletes the window, so the last check can accept a
        // window that is gone as well as one merely hidden.
        QPointer<QWidget> window;
        switch (kind) {
        case Kind::BetText:
            window = Windows::frmClipBoard();
            break;
        case Kind::About:
            window = new mamekazoe::FrmVersion(nullptr);
            break;
        case Kind::Message: {
            // Stays false if no dialog came up or it had no bar, so the check after showMessage
            // catches those cases too.
            bool closed = false;
            mamekazoe::setMessageHandler({});
            closeNextModal([&closed](QWidget* modal) {
                if (TitleBar* bar = barOf(modal)) {
                    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
                    closed = !modal->isVisible();
                }
            });
            mamekazoe::showMessage(nullptr, u"エラー"_s, u"本文"_s);
            beginUiTest();
            QVERIFY(closed);
            return;
        }
        default:
            Windows::frmMain();
            window = Windows::calculatorWindow();
            break;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TitleBar* bar = barOf(window);
        QVERIFY(bar);
        QCOMPARE(bar->closeButton()->accessibleName(), u"閉じる"_s);
        // Clicking the button must not take the keyboard from the window's controls.
        QCOMPARE(bar->closeButton()->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        settle();
        QVERIFY(!window || !window->isVisible());
    }

    // The bar of the window with the keyboard looks unlike the others, on
    // the screen, as the keyboard comes and goes.
    void theBarShowsWhetherItsWindowIsActive()
    {
        mamekazoe::setOwnTitleBars(true);
        Windows::frmMain()->show();
        QWidget* calculator = Windows::calculatorWindow();
        QVERIFY(QTest::qWaitForWindowActive(calculator));
        TitleBar* bar = barOf(calculator);
        QVERIFY(bar);
        // Taken from the screen, not by having the bar draw itself, so it shows what was really
        // painted. The shot is in device pixels: at a ratio of 2, a bar at (1, 1) is cut out from
        // (2, 2) at twice its size.
        const auto onScreen = [calculator, bar] {
            const QPixmap shot = calculator->screen()->grabWindow(calculator->winId());
            const qreal ratio = shot.devicePixelRatio();
            return shot.copy(QRectF(QRectF(bar->geometry()).topLeft() * ratio, QSizeF(bar->size()) * ratio).toRect())
                .toImage();
        };
        QTRY_VERIFY(!onScreen().isNull());
        const QImage active = onScreen();

        auto* about = new mamekazoe::FrmVersion(nullptr);
        about->show();
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Retried, because the repaint comes some time after the change of activation.
        QTRY_VERIFY(onScreen() != active);

        about->close();
        calculator->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(calculator));
        // The same picture as at first, so nothing of the inactive look may remain.
        QTRY_COMPARE(onScreen(), active);
    }
};

QTEST_MAIN(TstTitleBar)
#include "tst_titlebar.moc"
