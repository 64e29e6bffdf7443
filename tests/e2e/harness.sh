# The frame of an end-to-end test: the program's path and the window
# manager (openbox or kwin, openbox when not given) from the command line,
# a private work directory, the X session helpers, and a failure that
# reports the step, the windows and the program's output, then ends the
# test. Sourced by each test with its arguments, not run.
# shellcheck shell=bash

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH-TO-MAMEKAZOE [openbox|kwin]" >&2
    exit 2
fi
bin=$(realpath "$1")
wm=${2:-openbox}

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-e2e.XXXXXX") || exit 1
# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

failed=0
step="start"

xs_fail() {
    failed=1
    echo "FAIL [$step]: $*" >&2
    xs_report >&2
    exit 1
}

finish() {
    xs_cleanup
    [ "$failed" -eq 0 ] && rm -rf "$xs_work"
}
trap finish EXIT
trap 'xs_fail "interrupted"' INT TERM HUP

app_ended() {
    ! xs_app_running
}

# close_calculator_then_bet_text CALCULATOR-TITLE BET-TEXT-TITLE BET-TEXT-ID:
# Alt+F4 on the active calculator; the open bet text window must keep the
# program running until it is closed too, and the program then ends with 0.
close_calculator_then_bet_text() {
    local calculator=$1 title=$2 id=$3 rc
    xs_xdo key alt+F4
    xs_wait_until 5 xs_no_window "$calculator" || xs_fail "Alt+F4 did not close \"$calculator\""
    # Quitting lags the unmap by a turn or two of the event loop: a program
    # that still answers pings once the close is handled does not quit.
    if ! "$xs_helpers/xsettle.py" "$id" 2>"$xs_work/settle.log"; then
        xs_wait_until 30 app_ended || xs_fail "$(cat "$xs_work/settle.log")"
    fi
    if app_ended; then
        xs_fail "the program ended (status $(cat "$xs_work/app.rc")) while \"$title\" was still open"
    fi
    xs_has_window "$title" || xs_fail "\"$title\" vanished when \"$calculator\" closed"
    xs_activate "$id"
    xs_xdo key alt+F4
    xs_wait_until 30 test -e "$xs_work/app.rc" || xs_fail "the program still ran 30 s after its last window closed"
    rc=$(cat "$xs_work/app.rc")
    [ "$rc" = 0 ] || xs_fail "the program exited with status $rc, expected 0"
}

# pick MENU-KEY ITEM-KEY: an item of the active window's menu, by access keys.
pick() {
    xs_pick "$@"
}

# focus_stays_on ID: ID is still the active window and has the keyboard
# once the program and the window manager have handled the new window's
# map: a window manager hands the focus over as it maps the window, the
# program may ask for it as the window comes up.
# Not under Wine: it hands the window manager no "do not activate" hint, so
# openbox activates a new window (tests/windows/noactivate.sh checks the
# program's request without a window manager).
focus_stays_on() {
    local id=$1
    if [ -n "${MAMEKAZOE_E2E_WINE:-}" ]; then
        echo "e2e: under Wine the focus is not checked (active: \"$(xs_active_name)\")"
        return 0
    fi
    xs_settle "$id"
    xs_active_is "$id" && [ "$(xs_xdo getwindowfocus 2>/dev/null)" = "$id" ]
}

# start_on_box: a display with the window manager, the program on it, and
# its box window (title $BOX) active; sets box to the window's id.
start_on_box() {
    step="display"
    xs_start_display
    xs_start_wm "$wm"
    step="start-up"
    xs_start_app "$bin"
    xs_await_window box "$BOX"
    xs_wait_until 5 xs_active_is "$box" ||
        xs_fail "expected the active window \"$BOX\" at start, saw \"$(xs_active_name)\""
}
