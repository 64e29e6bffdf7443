// Opening windows: the About window, the bet text window and the switches
// between the calculators, each against a bare Qt program that shows the
// same thing (floor_calculators for the About window and the switches, a
// second window with one label for the bet text window). Also the memory
// kept over many openings.
//
//   window_bench [ROUNDS [N]]       timing; needs an X display without a window manager
//                                   (bench/windows.sh sets one up)
//   window_bench rss [N [WARMUP]]   RSS and heap in use over N openings of each kind,
//                                   on $QT_QPA_PLATFORM, offscreen when unset
//   window_bench start-child        the program's start-up alone, up to its first
//                                   window painted, for callgrind (see startChild)
//
// An opening is timed from the user's key (paintclock.h says how it is
// given) until the new content has first been painted. Each kind runs in a
// process of its own, so no kind warms the caches of another.
#include "paintclock.h"

#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/frmclipboard.h"
#include "ui/module1.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "window_bench: %s\n", qPrintable(message));
    std::exit(2);
}

// The shown widget of that name, a window or inside one.
QWidget* shown(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    die(u"no "_s + name + u" on show"_s);
}

// A key in the window showing from, or, with menu, Alt+menu first (not
// timed) and the key in the menu that opens.
double press(const QString& from, Qt::Key menu, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& target,
             bool modal = false)
{
    QWidget* window = shown(from)->window();
    paintclock::settle(window);
    QWidget* receiver = menu ? paintclock::openMenu(window, menu) : window;
    return paintclock::timeKey(receiver, key, modifiers, target, modal);
}

// The program's own start-up, as in app/main.cpp, up to its first window painted.
void startProgram()
{
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::setUpApplication();
    mamekazoe::Windows::startUp();
    paintclock::settle(shown(u"FrmMain"_s)->window());
}

// The bare program: its main window, with a menu item that opens a second
// window holding one label.
void startFloor(const QString& family)
{
    QApplication::setFont(QFont(family, 9));
    auto* main = new QMainWindow;
    main->setObjectName(QStringLiteral("Floor"));
    main->setCentralWidget(new QLabel(QStringLiteral("馬連・枠連・ワイド 15点 1,500円")));
    QAction* item = main->menuBar()->addAction(QStringLiteral("バージョン情報(&V)"));
    QObject::connect(item, &QAction::triggered, main, [] {
        auto* second = new QWidget;
        second->setObjectName(QStringLiteral("Second"));
        second->setAttribute(Qt::WA_DeleteOnClose);
        second->setWindowTitle(QStringLiteral("バージョン情報"));
        second->resize(299, 204);
        auto* label = new QLabel(QStringLiteral("まめかぞえ Ver1.2"), second);
        label->move(8, 8);
        second->show();
    });
    main->show();
    paintclock::settle(main);
}

// The installed Japanese gothic the program would use, asked for by name.
QString installedGothic()
{
    for (const char16_t* f : {u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic", u"IPAGothic"})
        if (QFontDatabase::hasFamily(QString::fromUtf16(f)))
            return QString::fromUtf16(f);
    return QStringLiteral("IPAPGothic");
}

using Opener = std::function<double()>;

// Each kind: its name, how one opening is done, and what comes first.
struct Kind {
    const char* name;
    std::function<void()> start;
    std::vector<std::pair<const char*, Opener>> steps; // done in turn, cycled
    bool fromMenuBar = false; // opened by a key of the menu bar itself
};

std::vector<Kind> kinds()
{
    std::vector<Kind> out;
    out.push_back({"floor",
                   [] { startFloor(installedGothic()); },
                   {{"clip",
                     [] {
                         const double ms = press(u"Floor"_s, Qt::Key(0), Qt::Key_V, Qt::AltModifier, u"Second"_s);
                         shown(u"Second"_s)->close();
                         return ms;
                     }}},
                   true});
    out.push_back({"about",
                   startProgram,
                   {{"about", [] {
                         // exec() returns once the clock has closed the window.
                         return press(u"FrmMain"_s, Qt::Key(0), Qt::Key_V, Qt::AltModifier, u"FrmVersion"_s, true);
                     }}},
                   true});
    out.push_back({"clip",
                   [] {
                       startProgram();
                       shown(u"FrmMain"_s)->findChild<QAction*>(u"MnuCopyPaste"_s)->trigger();
                       if (!Module1::ClipEnabled())
                           die(u"the bet text switch did not turn on"_s);
                   },
                   {{"clip", [] {
                         // Enter in the horse count calculates.
                         QWidget* field = shown(u"TxtLeft"_s);
                         paintclock::settle(field->window());
                         const double ms = paintclock::timeKey(field, Qt::Key_Return, Qt::NoModifier, u"FrmClipBoard"_s);
                         mamekazoe::Windows::frmClipBoard()->close();
                         return ms;
                     }}}});
    out.push_back({"switch",
                   startProgram,
                   {{"to formation",
                     [] { return press(u"FrmMain"_s, Qt::Key_E, Qt::Key_F, Qt::NoModifier, u"FrmFormation"_s); }},
                    {"to multi",
                     [] { return press(u"FrmFormation"_s, Qt::Key_T, Qt::Key_M, Qt::NoModifier, u"FrmMulti"_s); }},
                    {"to box", [] { return press(u"FrmMulti"_s, Qt::Key_E, Qt::Key_B, Qt::NoModifier, u"FrmMain"_s); }}}});
    return out;
}

const Kind& kindNamed(const QString& name)
{
    static const std::vector<Kind> all = kinds();
    for (const Kind& k : all)
        if (name == QLatin1StringView(k.name))
            return k;
    die(u"no kind "_s + name);
}

// Prints "STEP MS" for each of n rounds of the kind's steps.
int timeChild(const QString& kind, int n)
{
    const Kind& k = kindNamed(kind);
    k.start();
    paintclock::pauseAfterStart();
    for (int i = 0; i < n; ++i) {
        for (const auto& [step, opener] : k.steps) {
            if (k.fromMenuBar)
                paintclock::pauseBetweenOpenings();
            const double ms = opener();
            std::printf("%s\t%.3f\n", step, ms);
            // Lets the closed window go and the display settle before the next.
            paintclock::spin(5);
        }
    }
    std::fflush(stdout);
    return 0;
}

// Under callgrind (collecting from the start, its default) two files: the
// process up to the QApplication made, then the program's own start-up up
// to its first window painted, which is what the program's code decides.
int startChild()
{
    CALLGRIND_DUMP_STATS_AT("QApplication");
    paintclock::app()->await(u"FrmMain"_s);
    const paintclock::Clock::time_point start = paintclock::Clock::now();
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::setUpApplication();
    mamekazoe::Windows::startUp();
    // The clock stops collecting once the window is painted.
    paintclock::waitFor("the first window was never painted", [] { return paintclock::app()->done(); });
    CALLGRIND_DUMP_STATS_AT("start-up");
    std::printf("start-up\t%.3f\n",
                std::chrono::duration<double, std::milli>(paintclock::app()->end() - start).count());
    std::fflush(stdout);
    return 0;
}

struct Memory {
    long rssKiB = 0;
    std::size_t heapBytes = 0;
};

Memory memoryNow()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            m.rssKiB = std::strtol(line.c_str() + 6, nullptr, 10);
    m.heapBytes = mallinfo2().uordblks;
    return m;
}

int rssChild(const QString& kind, int n, int warmup)
{
    // The offscreen platform says so at every opening of the bet text window.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(u"This plugin does not support"_s))
            previous(type, context, text);
    });
    const Kind& k = kindNamed(kind);
    // Whole cycles, so that the same window is on show at both readings.
    const int steps = static_cast<int>(k.steps.size());
    warmup = (warmup + steps - 1) / steps * steps;
    n = (n + steps - 1) / steps * steps;
    k.start();
    paintclock::spin(10);
    const auto once = [&k] {
        for (const auto& step : k.steps) {
            step.second();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    for (int i = 0; i < warmup; i += steps)
        once();
    const Memory afterWarmup = memoryNow();
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < n; i += steps)
        once();
    const Memory end = memoryNow();
    if (const qsizetype more = QApplication::allWidgets().size() - widgets; more != 0)
        std::printf("%-7s %lld widgets more than after the warm-up\n", qPrintable(kind), static_cast<long long>(more));
    std::printf("%-7s after %5d: RSS %6ld KiB, heap %8zu B | after %5d more: RSS %6ld KiB (%+ld), heap %8zu B "
                "(%+.0f B an opening)\n",
                qPrintable(kind), warmup, afterWarmup.rssKiB, afterWarmup.heapBytes, n, end.rssKiB,
                end.rssKiB - afterWarmup.rssKiB, end.heapBytes,
                (static_cast<double>(end.heapBytes) - static_cast<double>(afterWarmup.heapBytes)) / n);
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QByteArray runChild(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        die(u"a child failed: "_s + program + u' ' + args.join(u' '));
    return p.readAllStandardOutput();
}

QByteArray runChild(const QStringList& args, const QProcessEnvironment& env)
{
    return runChild(QCoreApplication::applicationFilePath(), args, env);
}

int timeDriver(int rounds, int n)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString floors = QCoreApplication::applicationDirPath() + u"/floor_calculators"_s;
    // Each run: its program, its arguments, and whether it is a floor.
    struct Run {
        QString program;
        QStringList args;
        bool floor;
    };
    const QString count = QString::number(n);
    const std::vector<Run> order = {
        {self, {u"time-child"_s, u"floor"_s, count}, true},   {self, {u"time-child"_s, u"about"_s, count}, false},
        {floors, {u"about"_s, count}, true},                  {self, {u"time-child"_s, u"clip"_s, count}, false},
        {self, {u"time-child"_s, u"switch"_s, count}, false}, {floors, {u"switch"_s, count}, true},
    };
    // By program or floor, then step. first: each process's first opening
    // of a step; warm: the rest.
    std::map<std::string, std::vector<double>> first[2], warm[2];
    std::vector<std::string> steps;
    for (int r = 0; r < rounds; ++r) {
        for (const Run& run : order) {
            const QByteArray out = runChild(run.program, run.args, QProcessEnvironment::systemEnvironment());
            std::map<std::string, int> seen;
            for (const QByteArray& line : out.split('\n')) {
                const QList<QByteArray> f = line.split('\t');
                if (f.size() != 2)
                    continue;
                const std::string step = f[0].toStdString();
                if (!run.floor && std::find(steps.begin(), steps.end(), step) == steps.end())
                    steps.push_back(step);
                (seen[step]++ == 0 ? first : warm)[run.floor][step].push_back(f[1].toDouble());
            }
        }
    }
    std::printf("%d processes of each kind, %d openings each; medians in ms, program / floor = ratio\n", rounds, n);
    std::printf("%-13s %-29s %-29s\n", "opening", "first in process", "later openings");
    for (const std::string& s : steps) {
        const double pf = median(first[0][s]), ff = median(first[1][s]);
        const double pw = median(warm[0][s]), fw = median(warm[1][s]);
        std::printf("%-13s %7.2f / %7.2f = %5.2fx   %7.2f / %7.2f = %5.2fx\n", s.c_str(), pf, ff, pf / ff, pw, fw,
                    pw / fw);
    }
    return 0;
}

int rssDriver(int n, int warmup)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(u"QT_QPA_PLATFORM"_s))
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const QString& kind : {u"about"_s, u"clip"_s, u"switch"_s, u"floor"_s})
        std::fputs(runChild({u"rss-child"_s, kind, QString::number(n), QString::number(warmup)}, env).constData(),
                   stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool child = argc > 1 && std::string_view(argv[1]).ends_with("-child");
    if (!child) {
        // The drivers show nothing and need no display of their own.
        QCoreApplication app(argc, argv);
        const QStringList a = QCoreApplication::arguments();
        if (a.size() > 1 && a[1] == u"rss")
            return rssDriver(a.size() > 2 ? a[2].toInt() : 5000, a.size() > 3 ? a[3].toInt() : 200);
        return timeDriver(a.size() > 1 ? a[1].toInt() : 8, a.size() > 2 ? a[2].toInt() : 40);
    }
    paintclock::Application app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    const auto num = [&a](int i, int fallback) { return a.size() > i ? a[i].toInt() : fallback; };
    if (a[1] == u"time-child")
        return timeChild(a.value(2), num(3, 40));
    if (a[1] == u"start-child")
        return startChild();
    return rssChild(a.value(2), num(3, 5000), num(4, 200));
}
