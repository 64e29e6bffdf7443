#!/usr/bin/env bash
# On a headless Wayland compositor that draws no title bars (weston, or
# mutter as GNOME runs it), every window of the program carries a bar of
# its own, read as a screen reader reads it (AT-SPI): a close button in
# each window, there after a switch too, that closes its window, and the
# run ends with 0 once the last is closed.
# Usage: own_title_bar.sh PATH-TO-MAMEKAZOE weston|mutter
set -uo pipefail

if [ $# -ne 2 ] || [ ! -x "$1" ] || { [ "$2" != weston ] && [ "$2" != mutter ]; }; then
    echo "usage: $0 PATH-TO-MAMEKAZOE weston|mutter" >&2
    exit 2
fi
bin=$(realpath "$1")
compositor=$2
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

for tool in "$compositor" dbus-daemon timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool $tool" >&2; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "FAIL: no $launcher (at-spi2-core)" >&2; exit 1; }
python=
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || { echo "FAIL: no python3 with pyatspi (python3-pyatspi)" >&2; exit 1; }

# shellcheck source=waits.sh
source "$here/waits.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-titlebar.XXXXXX") || exit 1
runtime="$work/runtime"
mkdir -m 700 "$runtime"
step="start"
failed=0
bus_pid='' launcher_pid='' compositor_pid='' app_pid=''

# The caller's displays, Qt settings and session bus stay out; a sanitizer
# build's settings come in. The Wayland libraries keep no frame pointers:
# unwound the slow way, their leaks show the frames the suppressions name.
session=(env -i HOME="$work" PATH="/usr/bin:/bin" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8
         XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache")
[ -n "${ASAN_OPTIONS:-}" ] && session+=("ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0")
for var in UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!var:-}" ] && session+=("$var=${!var}")
done

run() { "${session[@]}" DBUS_SESSION_BUS_ADDRESS="${bus:-disabled:}" WAYLAND_DISPLAY=wl-e2e "$@"; }
query() { run timeout 10 "$python" "$here/atspi_query.py" "$@" 2>/dev/null; }

fail() {
    failed=1
    echo "FAIL [$step on $compositor]: $*" >&2
    {
        echo "the program's accessible tree:"
        query tree | sed -e 's/^/  /'
        echo "program output:"
        sed -e 's/^/  /' "$work/app.log" 2>/dev/null
        echo "logs kept in $work"
    } >&2
    exit 1
}

finish() {
    stop "$app_pid"
    stop "$compositor_pid"
    stop "$launcher_pid"
    stop "$bus_pid"
    wait 2>/dev/null
    [ "$failed" -eq 0 ] && rm -rf "$work"
}
trap finish EXIT
trap 'fail "interrupted"' INT TERM HUP

step="buses"
"${session[@]}" dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$work/bus.address" 5>"$work/bus.pid" >/dev/null 2>&1 || fail "no session bus"
bus_pid=$(cat "$work/bus.pid")
bus=$(cat "$work/bus.address")
run "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
launcher_pid=$!
a11y_bus_up() {
    run timeout 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        grep -q unix:
}
wait_until 10 a11y_bus_up || fail "the AT-SPI bus did not come up within 10 s"

step="$compositor"
case $compositor in
weston) run weston --backend=headless-backend.so --use-pixman --socket=wl-e2e --width=1280 --height=800 \
            >"$work/compositor.log" 2>&1 & ;;
mutter) run mutter --headless --wayland --no-x11 --wayland-display=wl-e2e --virtual-monitor 1280x800 \
            >"$work/compositor.log" 2>&1 & ;;
esac
compositor_pid=$!
wait_until 20 test -S "$runtime/wl-e2e" || fail "$compositor did not come up within 20 s (log: $work/compositor.log)"

step="start-up"
(
    cd "$work" && run env QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" \
        >"$work/app.log" 2>&1
    echo $? >"$work/app.rc.part" && mv "$work/app.rc.part" "$work/app.rc"
) &
app_pid=$!
has_window() { [ "$(query name frame "$1")" = "$1" ]; }
closes() { [ "$(query in "$1" count "push button" "閉じる")" = 1 ]; }
buttons() { query count "push button" "閉じる"; }
buttons_are() { [ "$(buttons)" = "$1" ]; }
wait_until 20 has_window "ボックス" || fail "no window ボックス within 20 s"
closes "ボックス" || fail "ボックス has no close button of its own: $compositor draws no title bar"

step="switch"
query "do" "menu item" "フォーメーション(F)" Press || fail "the menu item フォーメーション(F) did nothing"
wait_until 10 has_window "フォーメーション" || fail "no switch to フォーメーション"
closes "フォーメーション" || fail "フォーメーション has no close button of its own"
query "do" "menu item" "ボックス(B)" Press || fail "the menu item ボックス(B) did nothing"
wait_until 10 has_window "ボックス" || fail "no switch back to ボックス"

step="bet text"
query "do" "menu item" "コピペ用ウィンドウ表示(W)" Press || fail "the menu item コピペ用ウィンドウ表示(W) did nothing"
query "do" "push button" "計算！" Press || fail "計算！ could not be pressed"
wait_until 10 closes "買い目コピペ用ウィンドウ" || fail "the bet text window came without a close button of its own"
buttons_are 2 || fail "$(buttons) close buttons with two windows open"

step="close"
query in "ボックス" "do" "push button" "閉じる" Press || fail "ボックス's close button could not be pressed"
wait_until 10 buttons_are 1 || fail "ボックス's close button left $(buttons) windows with one"
has_window "ボックス" && fail "ボックス stayed open"
query in "買い目コピペ用ウィンドウ" "do" "push button" "閉じる" Press || fail "the bet text window's close button could not be pressed"
wait_until 30 test -e "$work/app.rc" || fail "the program still ran 30 s after its last window closed"
rc=$(cat "$work/app.rc")
[ "$rc" = 0 ] || fail "the program exited with status $rc, expected 0"
app_pid=''

echo "e2e own_title_bar ($compositor): all steps passed"
