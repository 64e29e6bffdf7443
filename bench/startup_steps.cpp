// The program's start-up taken apart, for bench/windows-startup.sh: main()'s
// steps timed one by one, with the parts of setUpApplication that may cost
// done first on their own (the font list, the Japanese-font check as the
// program makes it, Qt's translation, the style) so that each shows its
// share; what they leave to setUpApplication is then cheap. Then the first
// texts in the window font, a font engine of another size (the box
// window's results), a menu bar, the box window made, shown (its native
// window) and at its first expose. After that, two costs start-up no longer
// pays, for comparison: every family's writing systems (Qt then lists each
// family's styles, as a check of all families or any fallback list does),
// and a bold engine, which the window font has no face for (Qt then looks
// up every family's other names). Prints one line of milliseconds per run.
//
// Usage: startup_steps [--header | --font | --floor [--header]]
//   --font: the family the windows end up with, for the floor to ask for;
//   --floor: the floor's own steps (bench/floor_window.cpp), one line.
#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/calculatorwindow.h"
#include "ui/fontcheck.h"
#include "ui/windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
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
    "QApplication", "icon", "font list", "Japanese font check", "translation", "default style",
    "second style", "setUp rest", "Japanese text", "Latin text", "another size", "menu bar",
    "box window made", "box window shown", "first expose", "total", "all families' styles", "bold engine"};

constexpr const char* kFloorSteps[] = {"QApplication", "font list", "Japanese text", "window made",
                                       "window shown", "first expose", "total"};

class Laps {
public:
    Laps() { m_clock.start(); }
    void lap()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_ms.push_back(double(now - m_last) / 1e6);
        m_last = now;
    }
    void total() { m_ms.push_back(double(m_clock.nsecsElapsed()) / 1e6); }
    void restart() { m_last = m_clock.nsecsElapsed(); }
    void print() const
    {
        for (double v : m_ms)
            std::printf("%.2f\t", v);
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<double> m_ms;
};

void waitForExpose(QWidget* w)
{
    while (!w->windowHandle() || !w->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <std::size_t N>
int printHeader(const char* const (&steps)[N])
{
    for (const char* step : steps)
        std::printf("%s\t", step);
    std::printf("\n");
    return 0;
}

// bench/floor_window.cpp's start-up, step by step: the family it is given
// as the application font, one label in it.
int floorSteps(int argc, char* argv[])
{
    Laps laps;
    QApplication app(argc, argv);
    laps.lap();
    (void)QFontDatabase::families();
    laps.lap();
    QApplication::setFont(QFont(QCoreApplication::arguments().value(2, QStringLiteral("MS UI Gothic")), 9));
    (void)QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("馬連・枠連・ワイド"));
    laps.lap();
    QWidget window;
    window.setWindowTitle(QStringLiteral("床"));
    window.setFixedSize(261, 195);
    auto* label = new QLabel(QStringLiteral("馬連・枠連・ワイド 15点 1,500円"), &window);
    label->move(8, 8);
    laps.lap();
    window.show();
    laps.lap();
    waitForExpose(&window);
    laps.lap();
    laps.total();
    laps.print();
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--header") == 0)
        return printHeader(kSteps);
    if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) {
        if (argc > 2 && std::strcmp(argv[2], "--header") == 0)
            return printHeader(kFloorSteps);
        return floorSteps(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "--font") == 0) {
        int one = 1;
        QApplication app(one, argv);
        mamekazoe::setUpApplication();
        std::printf("%s\n", QApplication::font().family().toUtf8().constData());
        return 0;
    }
    Laps laps;
    int qtArgc = mamekazoe::qtArgumentCount(argc);
    QApplication app(qtArgc, argv);
    laps.lap();
    QApplication::setWindowIcon(mamekazoe::appIcon());
    laps.lap();
    (void)QFontDatabase::families();
    laps.lap();
    (void)mamekazoe::hasJapaneseFont();
    laps.lap();
    QTranslator translator;
    (void)translator.load(QStringLiteral(":/i18n/qtbase_ja.qm"));
    laps.lap();
    const QString styleName = QApplication::style()->name();
    laps.lap();
    delete QStyleFactory::create(styleName);
    laps.lap();
    mamekazoe::setUpApplication();
    laps.lap();
    (void)QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("馬連・枠連・ワイド"));
    laps.lap();
    (void)QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("1,500"));
    laps.lap();
    QFont other = QApplication::font();
    other.setPointSize(12);
    (void)QFontMetrics(other).horizontalAdvance(QStringLiteral("15点"));
    laps.lap();
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("他のツール(&E)"))->addAction(QStringLiteral("ボックス"));
        (void)window.menuBar()->sizeHint();
    }
    laps.lap();
    mamekazoe::Windows::frmMain();
    laps.lap();
    // Shows what the two calls above made.
    mamekazoe::Windows::startUp();
    laps.lap();
    waitForExpose(mamekazoe::Windows::calculatorWindow());
    laps.lap();
    laps.total();
    laps.restart();
    (void)QFontDatabase::families(QFontDatabase::Japanese);
    laps.lap();
    QFont bold = QApplication::font();
    bold.setBold(true);
    (void)QFontMetrics(bold).horizontalAdvance(QStringLiteral("15点"));
    laps.lap();
    laps.print();
    return 0;
}
