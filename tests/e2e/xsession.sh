# A private X display with a window manager, and the program started on it,
# for tests/e2e/box_copy.sh and scripts/screenshots. Sourced, not run.
#
# The caller sets xs_work (an empty directory it owns) and defines
# xs_fail MESSAGE, which must not return; it may set xs_screen (Xvfb's
# WIDTHxHEIGHTxDEPTH, 1280x800x24 when unset) and xs_xft_dpi (the desktop's
# font DPI, none when unset). Every wait here is bounded.
# shellcheck shell=bash

: "${xs_work:?set xs_work before sourcing xsession.sh}"

xs_xvfb_pid=
xs_wm_pid=
xs_bus_pid=
xs_app_pid=
xs_app_runner_pid=
xs_kglobalacceld_pid=
xs_helpers=$(dirname "${BASH_SOURCE[0]}")

xs_need_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || xs_fail "missing tools: ${missing[*]}"
}

# xdotool's --sync waits have no limit of their own.
xs_xdo() {
    timeout 5 xdotool "$@"
}

# shellcheck source=waits.sh
source "$xs_helpers/waits.sh"

# xs_wait_until SECONDS COMMAND...: polls every 0.1 s; returns 1 on time-out.
xs_wait_until() {
    wait_until "$@"
}

# xs_settle [ID]: once the program that owns window ID and the window
# manager have handled all that was sent to them so far, by round trips
# (tests/e2e/xsettle.py), not by time. For a check that a late change did
# not come: run after it, the check sees any change already on its way.
xs_settle() {
    "$xs_helpers/xsettle.py" "$@" 2>"$xs_work/settle.log" ||
        xs_fail "$(cat "$xs_work/settle.log")"
}

xs_start_display() {
    # The caller's settings must not leak in: its display, Wayland (which Qt
    # would prefer), an offscreen platform from ctest, its session bus, and its
    # own Qt and openbox configuration (key bindings, styles, scaling).
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
    # No session bus: without an address libdbus would autolaunch one through
    # the X server, and that path leaks memory that LeakSanitizer reports.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
        QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI \
        QT_IM_MODULE XMODIFIERS
    export XDG_CONFIG_HOME="$xs_work/config" XDG_CACHE_HOME="$xs_work/cache" \
        XDG_DATA_HOME="$xs_work/data" XDG_RUNTIME_DIR="$xs_work/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Qt needs a UTF-8 locale; keep the caller's if it is one.
    [ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

    # -displayfd: the server itself picks a free number, so parallel runs
    # and the caller's own server are never touched.
    # A larger screen for Wine, which marks each window's place as the
    # program's own, so openbox pushes a tall window back onto a short screen.
    Xvfb -displayfd 3 -screen 0 "${xs_screen:-${MAMEKAZOE_E2E_SCREEN:-1280x800x24}}" -nolisten tcp -noreset \
        3>"$xs_work/display" >"$xs_work/xvfb.log" 2>&1 &
    xs_xvfb_pid=$!
    xs_wait_until 10 test -s "$xs_work/display" ||
        xs_fail "Xvfb gave no display number within 10 s (log: $xs_work/xvfb.log)"
    DISPLAY=":$(tr -d '[:space:]' <"$xs_work/display")"
    export DISPLAY
    # A desktop's scale, as its settings daemon sets it: Qt reads the
    # resource from the root window (the server keeps it, with -noreset).
    if [ -n "${xs_xft_dpi:-}" ]; then
        timeout 5 xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$xs_xft_dpi" ||
            xs_fail "could not set Xft.dpi on the display"
    fi
}

# xs_bus_has NAME: NAME is owned on the private bus made for KWin.
xs_bus_has() {
    DBUS_SESSION_BUS_ADDRESS=$(cat "$xs_work/bus.address") timeout 5 dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null |
        grep -q true
}

# xs_start_wm [openbox|kwin]: a window manager on the display, openbox by
# default; kwin is KWin's X11 window manager, without compositing, which
# the window frames and placement do not need.
xs_start_wm() {
    case ${1:-openbox} in
    openbox)
        xs_need_tools openbox
        openbox --sm-disable >"$xs_work/wm.log" 2>&1 &
        ;;
    kwin)
        xs_need_tools kwin_x11 dbus-daemon dbus-send
        # KWin's key bindings (Alt+F4) go through kglobalaccel on a session
        # bus: a private one, for KWin alone.
        dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
            4>"$xs_work/bus.address" 5>"$xs_work/bus.pid" >/dev/null 2>&1 ||
            xs_fail "no session bus for KWin"
        xs_bus_pid=$(cat "$xs_work/bus.pid")
        # KWin 6 has no kglobalaccel of its own: the daemon, which nothing
        # starts on a bare bus, on the bus first (KWin 5 needs none).
        local daemon
        for daemon in /usr/lib/*/libexec/kglobalacceld /usr/libexec/kglobalacceld; do
            [ -x "$daemon" ] || continue
            # On the display: it grabs the keys there.
            DBUS_SESSION_BUS_ADDRESS=$(cat "$xs_work/bus.address") \
                "$daemon" >"$xs_work/kglobalacceld.log" 2>&1 &
            xs_kglobalacceld_pid=$!
            xs_wait_until 20 xs_bus_has org.kde.kglobalaccel ||
                xs_fail "kglobalacceld did not come up within 20 s (log: $xs_work/kglobalacceld.log)"
            break
        done
        DBUS_SESSION_BUS_ADDRESS=$(cat "$xs_work/bus.address") KWIN_COMPOSE=N \
            kwin_x11 --replace >"$xs_work/wm.log" 2>&1 &
        ;;
    *) xs_fail "unknown window manager \"$1\"" ;;
    esac
    xs_wm_pid=$!
    # Answers only once an EWMH window manager has claimed the screen.
    xs_wait_until 20 xs_xdo get_num_desktops ||
        xs_fail "${1:-openbox} did not come up within 20 s (log: $xs_work/wm.log)"
}

# xs_start_app BINARY [ARGUMENTS...]: its exit code lands in $xs_work/app.rc.
xs_start_app() {
    export QT_QPA_PLATFORM=xcb
    rm -f "$xs_work/app.rc" "$xs_work/app.pid"
    (
        "$@" >"$xs_work/app.log" 2>&1 &
        echo $! >"$xs_work/app.pid"
        wait $!
        # Renamed into place so that a reader never sees it half written.
        echo $? >"$xs_work/app.rc.part" && mv "$xs_work/app.rc.part" "$xs_work/app.rc"
    ) &
    xs_app_runner_pid=$!
    xs_wait_until 5 test -s "$xs_work/app.pid" || xs_fail "the program did not start"
    xs_app_pid=$(cat "$xs_work/app.pid")
}

xs_app_running() {
    [ ! -e "$xs_work/app.rc" ]
}

# xs_window TITLE: the program's mapped window of exactly that title.
# xdotool takes a regular expression; titles such as "マルチ(流し)" hold
# characters that must match as themselves.
xs_window() {
    local pattern
    # shellcheck disable=SC2016
    pattern=$(printf '%s' "$1" | sed -e 's/[][\\.*^$(){}?+|]/\\&/g')
    xs_xdo search --all --onlyvisible --pid "$xs_app_pid" --name "^$pattern\$" 2>/dev/null | head -n 1
}

xs_has_window() {
    [ -n "$(xs_window "$1")" ]
}

xs_no_window() {
    [ -z "$(xs_window "$1")" ]
}

xs_window_or_exit() {
    xs_has_window "$1" || ! xs_app_running
}

# xs_await_window VAR TITLE: sets VAR to its id. Not for $(...), where
# xs_fail would end only the subshell.
xs_await_window() {
    xs_wait_until 10 xs_window_or_exit "$2"
    xs_app_running || xs_fail "the program exited with status $(cat "$xs_work/app.rc") before \"$2\" appeared"
    xs_has_window "$2" || xs_fail "no window \"$2\" appeared within 10 s"
    printf -v "$1" '%s' "$(xs_window "$2")"
}

xs_visible_count() {
    xs_xdo search --onlyvisible --pid "$xs_app_pid" 2>/dev/null | wc -l
}

xs_count_above() {
    [ "$(xs_visible_count)" -gt "$1" ]
}

# xs_pick MENU-KEY ITEM-KEY: an item of the active window's menu, by access
# keys; the item key once the menu's popup is mapped.
xs_pick() {
    local shown
    shown=$(xs_visible_count)
    xs_xdo key "alt+$1"
    xs_wait_until 10 xs_count_above "$shown" || xs_fail "Alt+${1^^} opened no menu"
    xs_xdo key "$2"
}

# xs_pick_closed MENU-KEY ITEM-KEY: as xs_pick, back once the menu's popup
# is gone (for an item that opens no window).
xs_pick_closed() {
    local shown
    shown=$(xs_visible_count)
    xs_pick "$@"
    xs_wait_until 10 xs_count_is "$shown" || xs_fail "the menu stayed open after \"$2\""
}

xs_count_is() {
    [ "$(xs_visible_count)" -eq "$1" ]
}

xs_active_is() {
    [ "$(xs_xdo getactivewindow 2>/dev/null)" = "$1" ]
}

xs_window_name() {
    local name
    name=$(xs_xdo getwindowname "$1" 2>/dev/null) || name="(none)"
    printf '%s' "$name"
}

xs_active_name() {
    local id
    id=$(xs_xdo getactivewindow 2>/dev/null) || { printf '(none)'; return; }
    xs_window_name "$id"
}

xs_focus_name() {
    local id
    id=$(xs_xdo getwindowfocus 2>/dev/null) || { printf '(none)'; return; }
    xs_window_name "$id"
}

xs_activate() {
    xs_xdo windowactivate --sync "$1" >/dev/null 2>&1 ||
        xs_fail "could not activate window \"$(xs_window_name "$1")\"; active: \"$(xs_active_name)\""
}

# Lists the program's mapped windows, for a failure report.
xs_describe() {
    local id
    echo "active window: \"$(xs_active_name)\"; focus: \"$(xs_focus_name)\""
    echo "the program's mapped windows:"
    for id in $(xs_xdo search --onlyvisible --pid "$xs_app_pid" 2>/dev/null); do
        echo "  $id \"$(xs_window_name "$id")\""
    done
}

# xs_client_of ID: "X Y WIDTH HEIGHT" of the client window on the screen.
xs_client_of() {
    timeout 5 xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { if (x == "" || y == "" || w == "" || h == "") exit 1; print x, y, w, h }'
}

# xs_click_twips ID TX TY CLIENT-WIDTH CLIENT-HEIGHT: a click at a point of
# a calculator's client area, all in twips as the window's design gives
# them; the scale is read from the window's width. The client area sits
# below the menu bar, whose height is what the window has beyond the
# design's height.
xs_click_twips() {
    local client x y w h bar
    client=$(xs_client_of "$1") || xs_fail "\"$(xs_window_name "$1")\" is not on the screen"
    read -r x y w h <<<"$client"
    bar=$((h - ($5 * w + $4 / 2) / $4))
    [ "$bar" -gt 0 ] || xs_fail "\"$(xs_window_name "$1")\" is ${w}x${h}: no room for a menu bar"
    xs_xdo mousemove $((x + ($2 * w + $4 / 2) / $4)) $((y + bar + ($3 * w + $4 / 2) / $4)) click 1 ||
        xs_fail "could not click at ($2, $3) twips in \"$(xs_window_name "$1")\""
}

# Points of the calculators' designs (twips) for xs_click_twips: the middle
# of each Txt金額, with the client area's size.
# shellcheck disable=SC2034
readonly XS_FORMATION_AMOUNT=(2400 1215 3345 7425)
# shellcheck disable=SC2034
readonly XS_MULTI_AMOUNT=(1200 1575 4215 2640)

# xs_tick_formation ID COLUMN BOX: clicks box BOX (1..18) of COLUMN (from 0)
# of the formation window, at (120, 240 BOX) in its frame at
# (120 + 1080 COLUMN, 1440), 495 x 255: on the tick mark, 6 pixels in.
xs_tick_formation() {
    xs_click_twips "$1" $((120 + 1080 * $2 + 120 + 90)) $((1440 + 240 * $3 + 128)) 3345 7425
}

# For a caller's xs_fail: the windows, a screenshot where ImageMagick is
# there, and what the program printed.
xs_report() {
    if [ -n "${DISPLAY:-}" ] && [ -n "$xs_app_pid" ]; then
        xs_describe
    fi
    if [ -n "${DISPLAY:-}" ] && xs_shoot "$xs_work/failure.png"; then
        echo "screenshot: $xs_work/failure.png"
    fi
    if [ -s "$xs_work/app.log" ]; then
        echo "program output:"
        sed -e 's/^/  /' "$xs_work/app.log"
    fi
    echo "logs kept in $xs_work"
}

xs_clipboard_is() {
    timeout 5 xclip -selection clipboard -o -t UTF8_STRING >"$xs_work/clipboard.txt" 2>/dev/null &&
        cmp -s "$1" "$xs_work/clipboard.txt"
}

# xs_copy_expect WINDOW-ID TEXT: selects all in the window and copies it
# (Ctrl+A, Ctrl+C); the clipboard must then hold TEXT byte for byte. Waits
# for it, since the clipboard may still hold an earlier copy for a moment.
xs_copy_expect() {
    printf '%s' "$2" >"$xs_work/expected.txt"
    : >"$xs_work/clipboard.txt"
    xs_activate "$1"
    xs_xdo mousemove --window "$1" 20 20 click 1
    xs_xdo key ctrl+a ctrl+c
    xs_wait_until 5 xs_clipboard_is "$xs_work/expected.txt" && return 0
    {
        echo "expected clipboard (between the bars; then as bytes):"
        sed -e 's/^/  |/' -e 's/$/|/' "$xs_work/expected.txt"; echo
        od -An -c "$xs_work/expected.txt"
        echo "seen clipboard:"
        sed -e 's/^/  |/' -e 's/$/|/' "$xs_work/clipboard.txt"; echo
        od -An -c "$xs_work/clipboard.txt"
    } >&2
    xs_fail "the copied text differs"
}

# xs_shoot FILE [WINDOW-ID]: the whole screen, or one window.
xs_shoot() {
    command -v import >/dev/null 2>&1 || { echo "(no screenshot: ImageMagick's import is missing)"; return 1; }
    timeout 10 import -window "${2:-root}" "$1" 2>/dev/null
}

# kill -0 also succeeds on a zombie, so the state is read instead.
xs_alive() {
    local state
    state=$(sed -e 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "${state%% *}" != Z ]
}

xs_stop_pid() {
    local pid=$1 tries=20
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while xs_alive "$pid" && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# Only what this file started, by process id, program first.
xs_cleanup() {
    if [ -n "$xs_app_pid" ] && xs_app_running; then
        xs_stop_pid "$xs_app_pid"
    fi
    xs_stop_pid "$xs_app_runner_pid"
    xs_stop_pid "$xs_wm_pid"
    xs_stop_pid "$xs_kglobalacceld_pid"
    xs_stop_pid "$xs_bus_pid"
    xs_stop_pid "$xs_xvfb_pid"
    wait 2>/dev/null || true
}
