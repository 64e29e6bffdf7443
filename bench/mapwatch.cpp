// Times programs from exec to their first top-level window mapped, and reads
// their peak RSS (VmHWM) at that moment. Runs the two commands in turn,
// A B A B ..., on the display in $DISPLAY, which must have no window manager
// (a window manager would redirect the map and add its own delay).
//
// Usage: mapwatch PAIRS WARMUP -- A [ARGS...] -- B [ARGS...]
//        mapwatch --geometry -- PROGRAM [ARGS...]   (prints WIDTHxHEIGHT of its window)
//
// The same watcher sees both programs: it listens for MapNotify on the root
// window, so neither program needs any code of its own for the benchmark.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double ms = 0;
    long hwmKiB = 0;
    int width = 0;
    int height = 0;
};

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "mapwatch: %s\n", message.c_str());
    std::exit(2);
}

long peakRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class Watcher {
public:
    Watcher()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            die("cannot open the display in $DISPLAY");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t c = xcb_change_window_attributes_checked(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        // Only one client may redirect; listening alone never fails, but a
        // window manager would also take the maps away from us.
        if (xcb_generic_error_t* e = xcb_request_check(m_conn, c)) {
            std::free(e);
            die("cannot listen on the root window");
        }
        xcb_flush(m_conn);
    }
    ~Watcher() { xcb_disconnect(m_conn); }

    Run run(const std::vector<char*>& argv)
    {
        drain();
        Run r;
        const Clock::time_point start = Clock::now();
        const pid_t pid = fork();
        if (pid < 0)
            die(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            execvp(argv[0], argv.data());
            std::fprintf(stderr, "mapwatch: cannot run %s: %s\n", argv[0], std::strerror(errno));
            _exit(127);
        }
        std::optional<xcb_window_t> mapped;
        while (!mapped) {
            xcb_generic_event_t* ev = next(Clock::now() + std::chrono::seconds(10));
            if (!ev) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                die(std::string(argv[0]) + " mapped no window within 10 s");
            }
            if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                // Menus and tooltips are override-redirect; the first window is not.
                if (map->event == m_root && !map->override_redirect)
                    mapped = map->window;
            }
            std::free(ev);
        }
        const Clock::time_point end = Clock::now();
        // Stopped at once, so that the memory read is that of the map, not of
        // whatever the program does next.
        kill(pid, SIGSTOP);
        r.ms = std::chrono::duration<double, std::milli>(end - start).count();
        r.hwmKiB = peakRssKiB(pid);
        if (auto* geo = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, *mapped), nullptr)) {
            r.width = geo->width;
            r.height = geo->height;
            std::free(geo);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        awaitGone(*mapped);
        return r;
    }

private:
    // Drops queued events left by an earlier run.
    void drain()
    {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn))
            std::free(ev);
    }

    xcb_generic_event_t* next(Clock::time_point deadline)
    {
        for (;;) {
            if (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn))
                return ev;
            if (xcb_connection_has_error(m_conn))
                die("the display went away");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        }
    }

    // The server has cleaned up after the killed client before the next starts.
    void awaitGone(xcb_window_t window)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (xcb_generic_event_t* ev = next(deadline)) {
            const bool gone = (ev->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                              reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window == window;
            std::free(ev);
            if (gone)
                return;
        }
        die("a window outlived its program by 5 s");
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Splits "-- A ... -- B ..." into null-terminated argument vectors.
std::vector<std::vector<char*>> commands(int argc, char** argv, int from)
{
    std::vector<std::vector<char*>> out;
    for (int i = from; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (!out.empty())
                out.back().push_back(nullptr);
            out.emplace_back();
        } else if (!out.empty()) {
            out.back().push_back(argv[i]);
        }
    }
    if (!out.empty())
        out.back().push_back(nullptr);
    for (const auto& c : out)
        if (c.size() < 2)
            die("an empty command");
    return out;
}

void usage()
{
    die("usage: mapwatch PAIRS WARMUP -- A [ARGS...] -- B [ARGS...]\n"
        "       mapwatch --geometry -- PROGRAM [ARGS...]");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--geometry") == 0) {
        const auto cmds = commands(argc, argv, 2);
        if (cmds.size() != 1)
            usage();
        Watcher w;
        const Run r = w.run(cmds[0]);
        std::printf("%dx%d\n", r.width, r.height);
        return 0;
    }
    if (argc < 4)
        usage();
    const int pairs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const auto cmds = commands(argc, argv, 3);
    if (pairs < 1 || warmup < 0 || cmds.size() != 2)
        usage();

    Watcher w;
    // Warm-up fills the page cache and fontconfig's caches for both alike.
    for (int i = 0; i < warmup; ++i) {
        w.run(cmds[0]);
        w.run(cmds[1]);
    }
    std::vector<double> aMs, bMs, ratio, aKiB, bKiB, rssRatio;
    Run a0, b0;
    for (int i = 0; i < pairs; ++i) {
        const Run a = w.run(cmds[0]);
        const Run b = w.run(cmds[1]);
        if (i == 0) {
            a0 = a;
            b0 = b;
        }
        aMs.push_back(a.ms);
        bMs.push_back(b.ms);
        ratio.push_back(a.ms / b.ms);
        aKiB.push_back(static_cast<double>(a.hwmKiB));
        bKiB.push_back(static_cast<double>(b.hwmKiB));
        rssRatio.push_back(static_cast<double>(a.hwmKiB) / static_cast<double>(b.hwmKiB));
    }
    std::printf("pairs %d (after %d warm-up pairs); windows A %dx%d, B %dx%d\n", pairs, warmup, a0.width, a0.height,
                b0.width, b0.height);
    std::printf("exec to map   A median %.1f ms, B median %.1f ms; median of A/B %.3f (min A %.1f, min B %.1f)\n",
                median(aMs), median(bMs), median(ratio), *std::min_element(aMs.begin(), aMs.end()),
                *std::min_element(bMs.begin(), bMs.end()));
    std::printf("peak RSS      A median %.0f KiB, B median %.0f KiB; median of A/B %.3f\n", median(aKiB), median(bKiB),
                median(rssRatio));
    return 0;
}
