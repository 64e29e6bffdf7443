// The two window paths a user waits on: the switch from the box window to
// the formation window, and the heaviest formation calculation. Run on the
// offscreen platform, so no display is needed and none slows it down.
#include "ui/calculatorwindow.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/module1.h"
#include "ui/windows.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace {

using namespace mamekazoe;
using Clock = std::chrono::steady_clock;

// Counts the paint events of the formation window's widgets: the switch is
// over once the new window has been painted, not merely shown.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* formation = qobject_cast<FrmFormation*>(Windows::calculatorWindow()->page());
        if (event->type() == QEvent::Paint && watched->isWidgetType() && formation &&
            formation->isAncestorOf(static_cast<QWidget*>(watched)))
            ++paints;
        return false;
    }
};

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Shows the window and handles its expose, so it starts painted and idle.
bool showSettled(QWidget* window)
{
    window->show();
    // A calculator is shown in the calculator window, which has the handle.
    const QWindow* handle = window->window()->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (!(handle && handle->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return handle && handle->isExposed();
}

void BM_SwitchBoxToFormation(benchmark::State& state)
{
    Module1::setClipEnabled(false);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (auto _ : state) {
        FrmMain* box = Windows::frmMain();
        if (!showSettled(box)) {
            state.SkipWithError("the box window was never exposed");
            break;
        }
        auto* item = box->findChild<QAction*>(QStringLiteral("MnuFormation"));
        counter.paints = 0;

        const Clock::time_point start = Clock::now();
        item->trigger();
        while (counter.paints == 0 && Clock::now() - start < std::chrono::seconds(5))
            QCoreApplication::processEvents();
        const Clock::time_point end = Clock::now();

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.paints == 0 || !qobject_cast<FrmFormation*>(Windows::calculatorWindow()->page())) {
            state.SkipWithError("the switch did not end with the formation window alone, painted");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        closeAll();
    }
    qApp->removeEventFilter(&counter);
    closeAll();
}
BENCHMARK(BM_SwitchBoxToFormation)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// 3連複 with all 18 boxes of every column ticked, the bet text switch on:
// the count, both result labels and the bet text window's text.
void BM_FormationWorstCalc(benchmark::State& state)
{
    Module1::setClipEnabled(false);
    FrmFormation* window = Windows::frmFormation();
    if (!showSettled(window)) {
        state.SkipWithError("the formation window was never exposed");
        return;
    }
    window->findChild<QAction*>(QStringLiteral("MnuCopyPaste"))->trigger();
    window->findChild<QAbstractButton*>(QStringLiteral("Opt式別(3)"))->click();
    for (int c = 1; c <= 3; ++c)
        window->findChild<QAbstractButton*>(QStringLiteral("Chk全選択%1").arg(c))->click();
    auto* calc = window->findChild<QAbstractButton*>(QStringLiteral("CmdCalc"));
    auto* count = window->findChild<QLabel*>(QStringLiteral("LblAns"));
    auto* total = window->findChild<QLabel*>(QStringLiteral("Txt総額"));
    // The first click opens the bet text window; that is not the case timed.
    calc->click();
    if (!Module1::ClipEnabled() || count->text() != u"816点" || !Windows::frmClipBoard()->isVisible()) {
        state.SkipWithError("the set-up did not give the 816-ticket 3連複");
        return;
    }

    for (auto _ : state) {
        // Labels that already hold the text would skip their update.
        count->clear();
        total->clear();
        const Clock::time_point start = Clock::now();
        calc->click();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        QCoreApplication::processEvents();
    }
    if (count->text() != u"816点")
        state.SkipWithError("the calculation changed under the benchmark");
    closeAll();
}
BENCHMARK(BM_FormationWorstCalc)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A million characters pasted into a count field (頭BOX, 頭立て), then the
// keys a user presses after it. Each iteration times the paste and every
// key; the slowest key is reported, and must stay well under 50 ms.
void BM_MillionPasteThenKeys(benchmark::State& state)
{
    Module1::setClipEnabled(false);
    QWidget* window = state.range(0) == 0 ? static_cast<QWidget*>(Windows::frmMain())
                                          : static_cast<QWidget*>(Windows::frmFormation());
    if (!showSettled(window)) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    auto* field = window->findChild<QLineEdit*>(state.range(0) == 0 ? QStringLiteral("TxtLeft")
                                                                    : QStringLiteral("TxtNum馬"));
    const QString before = field->text();
    QGuiApplication::clipboard()->setText(QString(1'000'000, u'0') + QStringLiteral("7"));
    field->setFocus();
    const auto press = [field](int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        const Clock::time_point start = Clock::now();
        QApplication::sendEvent(field, &down);
        QApplication::sendEvent(field, &up);
        QCoreApplication::processEvents();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double slowestKey = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        field->selectAll();
        press(Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i) {
            slowestKey = std::max(slowestKey, press(Qt::Key_End));
            slowestKey = std::max(slowestKey, press(Qt::Key_8, {}, QStringLiteral("8")));
            slowestKey = std::max(slowestKey, press(Qt::Key_Backspace));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["slowest_key_ms"] = slowestKey;
    if (field->text() != before)
        state.SkipWithError("the paste was taken or cut");
    closeAll();
}
BENCHMARK(BM_MillionPasteThenKeys)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform warns at every raise(), which the bet text window
// does on each calculation; printing that would be timed with the click.
void dropRaiseWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != u"This plugin does not support raise()")
        g_qtMessages(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtMessages = qInstallMessageHandler(dropRaiseWarning);
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
