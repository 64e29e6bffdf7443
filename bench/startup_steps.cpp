// The program's start-up taken apart, for bench/windows-startup.sh: main()'s
// steps timed one by one, with the parts of setUpApplication that may cost
// done first on their own (the font list, the Japanese-font check as the
// program makes it, Qt's translation, the style) so that each shows its
// share; what they leave to setUpApplication is then cheap. Then the first
// texts in the window font, a font engine of another size, a menu bar, and
// the box window made and shown, then to its first expose. Prints one line
// of milliseconds per run.
//
// Usage: startup_steps [--header | --font]   (--font: the family the windows
//        end up with, for the floor to ask for)
#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/fontcheck.h"
#include "ui/windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr const char* kSteps[] = {
    "QApplication",  "icon",       "font list",  "Japanese font check", "translation",     "default style",
    "second style",  "setUp rest", "Japanese text", "Latin text",       "2nd font engine", "menu bar",
    "box window made", "box window shown", "total"};
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--header") == 0) {
        for (const char* step : kSteps)
            std::printf("%s\t", step);
        std::printf("\n");
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--font") == 0) {
        int one = 1;
        QApplication app(one, argv);
        mamekazoe::setUpApplication();
        std::printf("%s\n", QApplication::font().family().toUtf8().constData());
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<double> ms;
    qint64 last = 0;
    auto lap = [&] {
        const qint64 now = clock.nsecsElapsed();
        ms.push_back(double(now - last) / 1e6);
        last = now;
    };

    int qtArgc = mamekazoe::qtArgumentCount(argc);
    QApplication app(qtArgc, argv);
    lap();
    QApplication::setWindowIcon(mamekazoe::appIcon());
    lap();
    (void)QFontDatabase::families();
    lap();
    (void)mamekazoe::hasJapaneseFont();
    lap();
    QTranslator translator;
    (void)translator.load(QStringLiteral(":/i18n/qtbase_ja.qm"));
    lap();
    const QString styleName = QApplication::style()->name();
    lap();
    delete QStyleFactory::create(styleName);
    lap();
    mamekazoe::setUpApplication();
    lap();
    // The window font's first Japanese and Latin text, then a font engine
    // of another size and weight (the box window's results have two more).
    (void)QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("馬連・枠連・ワイド"));
    lap();
    (void)QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("1,500"));
    lap();
    QFont other = QApplication::font();
    other.setBold(true);
    other.setPointSize(12);
    (void)QFontMetrics(other).horizontalAdvance(QStringLiteral("15点"));
    lap();
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("他のツール(&E)"))->addAction(QStringLiteral("ボックス"));
        (void)window.menuBar()->sizeHint();
    }
    lap();
    mamekazoe::Windows::startUp();
    lap();
    QWidget* shown = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown = w;
    while (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lap();
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    for (double v : ms)
        std::printf("%.2f\t", v);
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}
