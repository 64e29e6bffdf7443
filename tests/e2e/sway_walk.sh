#!/usr/bin/env bash
# Drives the real mamekazoe binary on native Wayland, in a headless sway,
# where a program cannot place its windows: every switch between the
# calculators must keep the one calculator window where the user moved it;
# the About window opens modal over it; the bet text window comes up
# and, where the compositor grants the activation back, leaves the keyboard
# with the calculator, and is never covered by it. Positions come from
# sway's tree, keys from a virtual keyboard (wtype).
# sway refuses to run as root: as root, sway and the program run as the
# unprivileged user mkuser, created when missing.
# Usage: sway_walk.sh PATH-TO-MAMEKAZOE [urgent|smart]
#   the focus_on_window_activation setting of sway (default: smart).
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly ABOUT="バージョン情報"

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH-TO-MAMEKAZOE [urgent|smart]" >&2
    exit 2
fi
activation=${2:-smart}

for tool in sway swaymsg wtype python3 timeout realpath; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool $tool" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-sway.XXXXXX") || exit 1
chmod 755 "$work"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
# A copy the unprivileged user can read, wherever the build lives.
cp "$1" "$work/mamekazoe" && chmod 755 "$work/mamekazoe"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    id mkuser >/dev/null 2>&1 || useradd -m mkuser || { echo "FAIL: cannot create user mkuser" >&2; exit 1; }
    chown mkuser "$runtime"
    as_user=(runuser -u mkuser --)
fi

step="start"
failed=0
sway_pid='' keyboard_pid='' app_pid=''

# The caller's display, Qt settings and session bus stay out; a sanitizer
# build's settings come in, its suppressions copied where the user can read.
session=(env -i HOME="$work" PATH="/usr/bin:/bin" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8
         DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache")
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=${!var:-}
    [ -n "$value" ] || continue
    if [[ $value =~ suppressions=([^:]+) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$work/$var.supp" && chmod 644 "$work/$var.supp"
        value=${value/"${BASH_REMATCH[1]}"/"$work/$var.supp"}
    fi
    # The Wayland libraries keep no frame pointers: unwound the slow way,
    # their leaks show the frames the suppressions name.
    [ "$var" = ASAN_OPTIONS ] && value+=":fast_unwind_on_malloc=0"
    session+=("$var=$value")
done

# run COMMAND...: as the session's user, in its environment, with sway's
# sockets once they are there.
run() {
    local ipc=("$runtime"/sway-ipc.*.sock)
    "${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="${ipc[0]}" "$@"
}

# Waits bounded, polling every 0.1 s.
wait_until() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# The program's windows from sway's tree, one a line:
# ID<TAB>X<TAB>Y<TAB>WIDTH<TAB>HEIGHT<TAB>FOCUSED<TAB>URGENT<TAB>TITLE;
# the rectangle is the content's, below sway's title bar.
windows() {
    run timeout 5 swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "org.example.Mamekazoe" and n.get("pid"):
        r = n["rect"]
        print("\t".join(str(v) for v in (n["id"], r["x"], r["y"], r["width"], r["height"],
                                          int(n.get("focused", False)), int(n.get("urgent", False)), n["name"] or "")))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}

# window TITLE: that window's line, or nothing.
window() {
    windows | awk -F '\t' -v t="$1" '$8 == t' | head -n 1
}

has_window() { [ -n "$(window "$1")" ]; }
no_window() { [ -z "$(window "$1")" ]; }
field() { cut -f "$2" <<<"$1"; }
# has_keyboard TITLE: sway has that window focused.
has_keyboard() { [ "$(field "$(window "$1")" 6)" = 1 ]; }

report() {
    echo "windows (id x y width height focused urgent title):"
    windows | sed -e 's/^/  /'
    echo "program output:"
    sed -e 's/^/  /' "$work/app.log" 2>/dev/null
    echo "logs kept in $work"
}

fail() {
    failed=1
    echo "FAIL [$step]: $*" >&2
    report >&2
    exit 1
}

# Only what this test started, by process id.
stop() {
    local pid=$1 tries=20
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
}

finish() {
    stop "$app_pid"
    stop "$keyboard_pid"
    stop "$sway_pid"
    wait 2>/dev/null
    [ "$failed" -eq 0 ] && rm -rf "$work"
}
trap finish EXIT
trap 'fail "interrupted"' INT TERM HUP

cat >"$work/config" <<EOF
output HEADLESS-1 resolution 1280x800 position 0 0
default_border normal
focus_on_window_activation $activation
EOF

step="sway"
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
wait_until 10 run swaymsg -t get_version || fail "sway did not come up within 10 s (log: $work/sway.log)"
# A headless seat has no keyboard: one held for the whole run, so that the
# program has its keyboard before the first key comes.
# shellcheck disable=SC2016
run sh -c 'echo $$ >"$XDG_RUNTIME_DIR/keyboard.pid"; exec wtype -s 3600000' &
wait_until 5 test -s "$runtime/keyboard.pid" || fail "wtype did not start"
keyboard_pid=$(cat "$runtime/keyboard.pid")
seat_has_keyboard() { run swaymsg -r -t get_seats | grep -q '"capabilities": *[2367]'; }
wait_until 5 seat_has_keyboard || fail "no virtual keyboard on the seat"

keys() { run wtype "$@" || fail "wtype $* failed"; }
# pick MENU-KEY ITEM-KEY: a menu item by access keys.
pick() {
    keys -M alt "$1" -m alt
    sleep 0.4
    keys "$2"
}

step="start-up"
(
    # The program's own process id, in a place the user may write.
    # shellcheck disable=SC2016
    cd "$work" && run env QT_QPA_PLATFORM=wayland sh -c 'echo $$ >"$XDG_RUNTIME_DIR/app.pid"; exec ./mamekazoe' \
        >"$work/app.log" 2>&1
    echo $? >"$work/app.rc.part" && mv "$work/app.rc.part" "$work/app.rc"
) &
wait_until 5 test -s "$runtime/app.pid" || fail "the program did not start"
app_pid=$(cat "$runtime/app.pid")
wait_until 10 has_window "$BOX" || fail "no window \"$BOX\" within 10 s"
line=$(window "$BOX")
calc=$(field "$line" 1)
wait_until 5 has_keyboard "$BOX" || fail "\"$BOX\" did not take the keyboard"

# move_to X Y: the user's move; waits until sway has it and returns the
# content's place as "X Y".
at=''
move_to() {
    run swaymsg "[con_id=$calc] move position $1 $2" >/dev/null || fail "swaymsg could not move the window"
    local before=$at
    moved() { local l; l=$(windows | awk -F '\t' -v id="$calc" '$1 == id'); at="$(field "$l" 2) $(field "$l" 3)"; [ "$at" != "$before" ]; }
    wait_until 5 moved || fail "the window stayed at ($before) after a move to ($1, $2)"
    echo "moved the calculator window to ($at)"
}

# switch_to TITLE MENU-KEY ITEM-KEY: the same window, the new title, its
# content where it stood (within a pixel), and the keyboard.
current=$BOX
switch_to() {
    local title=$1 l x y
    step="$current → $title"
    pick "$2" "$3"
    wait_until 5 has_window "$title" || fail "no \"$title\" after the switch"
    l=$(window "$title")
    [ "$(field "$l" 1)" = "$calc" ] || fail "\"$title\" came in a window of its own, not in the calculator window"
    no_window "$current" || fail "\"$current\" stayed on show"
    sleep 0.3
    l=$(window "$title")
    read -r x y <<<"$at"
    local dx=$(($(field "$l" 2) - x)) dy=$(($(field "$l" 3) - y))
    if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
        fail "the window moved from ($at) to ($(field "$l" 2) $(field "$l" 3))"
    fi
    [ "$(field "$l" 6)" = 1 ] || fail "\"$title\" does not have the keyboard"
    echo "$current → $title: at ($(field "$l" 2) $(field "$l" 3)), $(field "$l" 4)x$(field "$l" 5)"
    current=$title
}

step="move"
move_to 60 80
switch_to "$FORMATION" e f
switch_to "$MULTI" t m
switch_to "$BOX" e b
step="move again"
move_to 400 120
switch_to "$MULTI" e m
switch_to "$FORMATION" e f
switch_to "$BOX" t b

step="about"
keys -M alt v -m alt
wait_until 5 has_window "$ABOUT" || fail "no \"$ABOUT\" window"
sleep 0.3
about=$(window "$ABOUT")
[ "$(field "$about" 6)" = 1 ] || fail "\"$ABOUT\" does not have the keyboard"
# Modal: the calculator's menu does not answer while it is open. (sway
# centres every dialog on the output, so where it stands says nothing.)
keys -M alt e -m alt
sleep 0.3
keys f
sleep 0.5
if ! has_window "$BOX" || has_window "$FORMATION"; then
    fail "the calculator switched while \"$ABOUT\" was open"
fi
has_window "$ABOUT" || fail "\"$ABOUT\" went away at a key meant for the calculator"
echo "\"$ABOUT\" at ($(field "$about" 2) $(field "$about" 3)), the calculator blocked"
run swaymsg "[con_id=$(field "$about" 1)] kill" >/dev/null
wait_until 5 no_window "$ABOUT" || fail "\"$ABOUT\" did not close"
wait_until 5 has_keyboard "$BOX" || fail "\"$BOX\" did not get the keyboard back"

step="bet text"
pick e w
sleep 0.3
# From the selected bet family to the horse count, then calculate.
keys -k Tab
keys -k Return
wait_until 5 has_window "$CLIP" || fail "no \"$CLIP\" after a calculation with the switch on"
sleep 1
clip=$(window "$CLIP")
calcline=$(window "$BOX")
# Never covered whole by the calculator, which floats above it.
python3 - "$clip" "$calcline" <<'EOF' || fail "\"$CLIP\" lies wholly under \"$BOX\""
import sys
c = [int(v) for v in sys.argv[1].split("\t")[1:5]]
k = [int(v) for v in sys.argv[2].split("\t")[1:5]]
covered = k[0] <= c[0] and k[1] <= c[1] and k[0] + k[2] >= c[0] + c[2] and k[1] + k[3] >= c[1] + c[3]
sys.exit(1 if covered else 0)
EOF
case $activation in
smart)
    [ "$(field "$calcline" 6)" = 1 ] ||
        fail "the keyboard went to \"$CLIP\" and did not come back to \"$BOX\""
    ;;
urgent)
    # The compositor keeps the new window focused and marks the calculator.
    [ "$(field "$calcline" 7)" = 1 ] || [ "$(field "$calcline" 6)" = 1 ] ||
        fail "\"$BOX\" neither has the keyboard back nor asks for it (urgent)" ;;
esac
echo "\"$CLIP\": focused $(field "$clip" 6); \"$BOX\": focused $(field "$calcline" 6), urgent $(field "$calcline" 7)"

step="close"
run swaymsg "[con_id=$calc] kill" >/dev/null
wait_until 5 no_window "$BOX" || fail "\"$BOX\" did not close"
sleep 1
[ -e "$work/app.rc" ] && fail "the program ended while \"$CLIP\" was still open"
has_window "$CLIP" || fail "\"$CLIP\" vanished with the calculator"
run swaymsg "[con_id=$(field "$(window "$CLIP")" 1)] kill" >/dev/null
wait_until 5 test -e "$work/app.rc" || fail "the program still ran 5 s after its last window closed"
rc=$(cat "$work/app.rc")
[ "$rc" = 0 ] || fail "the program exited with status $rc, expected 0"
app_pid=''

echo "e2e sway_walk ($activation): all steps passed"
