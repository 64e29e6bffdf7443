// Opening windows: the About window, the bet text window and the switches
// between the calculators, against a bare Qt program that opens a second
// window with one label from its menu. Also the memory kept over many
// openings.
//
//   window_bench [ROUNDS [N]]       timing; needs an X display without a window manager
//                                   (bench/windows.sh sets one up)
//   window_bench rss [N [WARMUP]]   RSS and heap in use over N openings of each kind,
//                                   on $QT_QPA_PLATFORM, offscreen when unset
//
// An opening is timed from the user's action (the menu item or the button,
// triggered from code) until the new window's first expose has been painted.
// Each kind runs in a process of its own, so no kind warms the caches of
// another.
#include "ui/appicon.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/frmclipboard.h"
#include "ui/module1.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "window_bench: %s\n", qPrintable(message));
    std::exit(2);
}

QWidget* widgetOf(QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Ends an opening at the first expose of the awaited window, once that
// expose has been painted.
class ExposeWatch : public QObject {
public:
    void await(const QString& name, bool closeWhenShown)
    {
        m_name = name;
        m_close = closeWhenShown;
        m_done = false;
    }
    bool done() const { return m_done; }
    Clock::time_point end() const { return m_end; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_done || m_name.isEmpty() || event->type() != QEvent::Expose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        QWidget* widget = window ? widgetOf(window) : nullptr;
        if (!widget || widget->objectName() != m_name || !window->isExposed())
            return false;
        // Handled here, so that the time taken includes the painting.
        watched->event(event);
        m_end = Clock::now();
        m_done = true;
        if (m_close)
            QTimer::singleShot(0, widget, &QWidget::close);
        return true;
    }

private:
    QString m_name;
    bool m_close = false;
    bool m_done = false;
    Clock::time_point m_end;
};

ExposeWatch* g_watch = nullptr;

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } while (t.elapsed() < ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One opening: the action, then events until the window named name is shown.
double open(const QString& name, bool closeWhenShown, const std::function<void()>& action)
{
    g_watch->await(name, closeWhenShown);
    const Clock::time_point start = Clock::now();
    action();
    QElapsedTimer guard;
    guard.start();
    while (!g_watch->done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (guard.elapsed() > 10000)
            die(u"no expose of "_s + name + u" within 10 s"_s);
    }
    return std::chrono::duration<double, std::milli>(g_watch->end() - start).count();
}

template <typename T = QObject>
T* find(const QString& window, const QString& child)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            if (T* found = w->findChild<T*>(child))
                return found;
    die(u"no "_s + child + u" in a shown "_s + window);
}

void trigger(const QString& window, const QString& action)
{
    find<QAction>(window, action)->trigger();
}

// The program's own start-up, as in app/main.cpp, up to its first window shown.
void startProgram()
{
    QApplication::setWindowIcon(mamekazoe::appIcon());
    mamekazoe::setUpApplication();
    g_watch->await(QStringLiteral("FrmMain"), false);
    mamekazoe::Windows::startUp();
    open(QStringLiteral("FrmMain"), false, [] {});
}

// The bare program: its main window, with a menu item that opens a second
// window holding one label.
QMainWindow* startFloor(const QString& family)
{
    QApplication::setFont(QFont(family, 9));
    auto* main = new QMainWindow;
    main->setObjectName(QStringLiteral("Floor"));
    main->setCentralWidget(new QLabel(QStringLiteral("馬連・枠連・ワイド 15点 1,500円")));
    QAction* item = main->menuBar()->addAction(QStringLiteral("バージョン情報(&V)"));
    item->setObjectName(QStringLiteral("Open"));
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
    g_watch->await(QStringLiteral("Floor"), false);
    open(QStringLiteral("Floor"), false, [main] { main->show(); });
    return main;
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
};

std::vector<Kind> kinds()
{
    std::vector<Kind> out;
    out.push_back({"floor",
                   [] { startFloor(installedGothic()); },
                   {{"floor",
                     [] {
                         const double ms = open(QStringLiteral("Second"), true, [] { trigger(u"Floor"_s, u"Open"_s); });
                         return ms;
                     }}}});
    out.push_back({"about",
                   startProgram,
                   {{"about", [] {
                         // exec() returns once the watch has closed the window.
                         return open(QStringLiteral("FrmVersion"), true,
                                     [] { trigger(u"FrmMain"_s, u"MenuVersion"_s); });
                     }}}});
    out.push_back({"clip",
                   [] {
                       startProgram();
                       trigger(u"FrmMain"_s, u"MnuCopyPaste"_s);
                       if (!Module1::ClipEnabled())
                           die(u"the bet text switch did not turn on"_s);
                   },
                   {{"clip", [] {
                         const double ms = open(QStringLiteral("FrmClipBoard"), false,
                                                [] { find<QPushButton>(u"FrmMain"_s, u"CmdCalc"_s)->click(); });
                         mamekazoe::Windows::openFrmClipBoard()->close();
                         return ms;
                     }}}});
    out.push_back({"switch",
                   startProgram,
                   {{"to formation",
                     [] {
                         return open(QStringLiteral("FrmFormation"), false,
                                     [] { trigger(u"FrmMain"_s, u"MnuFormation"_s); });
                     }},
                    {"to multi",
                     [] {
                         return open(QStringLiteral("FrmMulti"), false,
                                     [] { trigger(u"FrmFormation"_s, u"MnuMulti"_s); });
                     }},
                    {"to box", [] {
                         return open(QStringLiteral("FrmMain"), false, [] { trigger(u"FrmMulti"_s, u"MnuBox"_s); });
                     }}}});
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
    // No user opens a window sooner after the first one shows.
    spin(200);
    for (int i = 0; i < n; ++i) {
        for (const auto& [step, opener] : k.steps) {
            const double ms = opener();
            std::printf("%s\t%.3f\n", step, ms);
            // Lets the closed window go and the display settle before the next.
            spin(5);
        }
    }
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
    spin(10);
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

QByteArray runChild(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        die(u"a child failed: "_s + args.join(u' '));
    return p.readAllStandardOutput();
}

int timeDriver(int rounds, int n)
{
    const QStringList order = {u"floor"_s, u"about"_s, u"clip"_s, u"switch"_s};
    // first: each process's first opening of a step; warm: the rest.
    std::map<std::string, std::vector<double>> first, warm;
    std::vector<std::string> steps;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& kind : order) {
            const QByteArray out =
                runChild({u"time-child"_s, kind, QString::number(n)}, QProcessEnvironment::systemEnvironment());
            std::map<std::string, int> seen;
            for (const QByteArray& line : out.split('\n')) {
                const QList<QByteArray> f = line.split('\t');
                if (f.size() != 2)
                    continue;
                const std::string step = f[0].toStdString();
                if (std::find(steps.begin(), steps.end(), step) == steps.end())
                    steps.push_back(step);
                (seen[step]++ == 0 ? first : warm)[step].push_back(f[1].toDouble());
            }
        }
    }
    const double floorFirst = median(first["floor"]);
    const double floorWarm = median(warm["floor"]);
    std::printf("%d processes of each kind, %d openings each; medians in ms, ratio to the floor\n", rounds, n);
    std::printf("%-13s %18s %18s\n", "opening", "first in process", "later openings");
    for (const std::string& s : steps) {
        const double f = median(first[s]);
        const double w = median(warm[s]);
        std::printf("%-13s %8.2f (%5.2fx) %8.2f (%5.2fx)\n", s.c_str(), f, f / floorFirst, w, w / floorWarm);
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
    QApplication app(argc, argv);
    ExposeWatch watch;
    g_watch = &watch;
    app.installEventFilter(&watch);
    const QStringList a = QCoreApplication::arguments();
    const auto num = [&a](int i, int fallback) { return a.size() > i ? a[i].toInt() : fallback; };
    if (a[1] == u"time-child")
        return timeChild(a.value(2), num(3, 40));
    return rssChild(a.value(2), num(3, 5000), num(4, 200));
}
