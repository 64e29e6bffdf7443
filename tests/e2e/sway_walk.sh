#!/usr/bin/env bash
# Drives the real mamekazoe binary on native Wayland, in a headless sway,
# where a program cannot place its windows: every switch between the
# calculators must keep the one calculator window where the user moved it;
# the About window opens modal over it; the bet text window comes up
# and, where the compositor grants the activation back, leaves the keyboard
# with the calculator, and is never covered by it. Positions come from
# sway's tree, keys from one virtual keyboard (vkeyboard.py), and what the
# program has seen (its keyboard focus, its menus) from its Wayland log.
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

for tool in sway swaymsg python3 timeout realpath; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool $tool" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-sway.XXXXXX") || exit 1
chmod 755 "$work"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
# A copy the unprivileged user can read, wherever the build lives.
cp "$1" "$work/mamekazoe" && chmod 755 "$work/mamekazoe"
cp "$(dirname "${BASH_SOURCE[0]}")/vkeyboard.py" "$work/vkeyboard.py" && chmod 755 "$work/vkeyboard.py"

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
    grep -v '^\[[ 0-9.]*\] ' "$work/app.log" 2>/dev/null | sed -e 's/^/  /'
    echo "(the program's Wayland messages: $work/app.log)"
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
# A headless seat has no keyboard: one for the whole run, so that the
# program has its keyboard before the first key comes, and keeps it
# between keys.
mkfifo -m 600 "$runtime/keys"
: >"$runtime/keys.ack"
[ ${#as_user[@]} -eq 0 ] || chown mkuser "$runtime/keys" "$runtime/keys.ack"
# shellcheck disable=SC2016
run sh -c 'echo $$ >"$XDG_RUNTIME_DIR/keyboard.pid"; exec "$0" "$XDG_RUNTIME_DIR/keys" "$XDG_RUNTIME_DIR/keys.ack"' \
    "$work/vkeyboard.py" >"$work/keyboard.log" 2>&1 &
wait_until 5 test -s "$runtime/keyboard.pid" || fail "the virtual keyboard did not start"
keyboard_pid=$(cat "$runtime/keyboard.pid")
wait_until 5 grep -qx ready "$runtime/keys.ack" || fail "no virtual keyboard (log: $work/keyboard.log)"
seat_has_keyboard() { run swaymsg -r -t get_seats | grep -q '"capabilities": *[2367]'; }
wait_until 5 seat_has_keyboard || fail "no virtual keyboard on the seat"

acks() { wc -l <"$runtime/keys.ack"; }
acks_above() { [ "$(acks)" -gt "$1" ]; }
# keys KEY...: each key ("alt+e", "Tab"), once sway has had the one before.
keys() {
    local key before
    for key in "$@"; do
        before=$(acks)
        printf '%s\n' "$key" >"$runtime/keys"
        wait_until 5 acks_above "$before" || fail "the virtual keyboard did not send $key"
        tail -n 1 "$runtime/keys.ack" | grep -q '^sent ' || fail "the virtual keyboard has no key $key"
    done
}

# The program's Wayland log (WAYLAND_DEBUG): what it has been sent and has
# answered, line by line as it handles each message. Objects are named
# wl_surface@3 by libwayland before 1.23, wl_surface#3 with a
# "{queue}" before the message from then on.
# qt_has_keyboard: the program has the keyboard as Qt sees it. Qt makes a
# window active only when a round trip asked for at the keyboard's last
# enter comes back; a key before that goes nowhere.
qt_has_keyboard() {
    # Any round trip still out when the focus moved will do: Qt asks for
    # no second one while one is out.
    awk '
        /wl_keyboard[@#][0-9]+\.(enter|leave)\(/ { focus = NR; entered = ($0 ~ /\.enter\(/); answered = 0 }
        /-> wl_display[@#]1\.sync\(new id wl_callback[@#][0-9]+\)/ {
            id = $0; sub(/.*wl_callback[@#]/, "", id); sub(/\).*/, "", id); asked[id] = 1 }
        /^\[[ 0-9.]+\] (\{[^}]*\} )?wl_callback[@#][0-9]+\.done\(/ {
            id = $0; sub(/.*wl_callback[@#]/, "", id); sub(/\..*/, "", id)
            if (id in asked) { delete asked[id]; if (focus) answered = 1 } }
        END { exit !(entered && answered) }' "$work/app.log"
}
# Menus are popups: made with get_popup, gone with their destroy.
popups_made() { grep -c -E -- '-> xdg_surface[@#][0-9]+\.get_popup\(' "$work/app.log"; }
popups_gone() { grep -c -E -- '-> xdg_popup[@#][0-9]+\.destroy\(' "$work/app.log"; }
popups_made_above() { [ "$(popups_made)" -gt "$1" ]; }
popups_gone_above() { [ "$(popups_gone)" -gt "$1" ]; }

# pick MENU-KEY ITEM-KEY: a menu item by access keys: the menu key once
# the program has the keyboard, the item key once the menu is open; back
# once the menu has closed.
pick() {
    local made gone
    wait_until 10 qt_has_keyboard || fail "the program did not get the keyboard for Alt+$1"
    made=$(popups_made) gone=$(popups_gone)
    keys "alt+$1"
    wait_until 10 popups_made_above "$made" || fail "Alt+${1^^} opened no menu"
    keys "$2"
    wait_until 10 popups_gone_above "$gone" || fail "the menu stayed open after \"$2\""
}

step="start-up"
(
    # The program's own process id, in a place the user may write.
    # shellcheck disable=SC2016
    cd "$work" && run env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client sh -c 'echo $$ >"$XDG_RUNTIME_DIR/app.pid"; exec ./mamekazoe' \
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
    # Done once the content stands below its title bar at the place asked
    # for: sway may show the move in steps.
    moved() {
        at=$(run timeout 5 swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("id") == int(sys.argv[1]):
        r, d = n["rect"], n["deco_rect"]
        # Until sway has drawn the title bar, it gives it no height.
        if d["height"] > 0:
            print(r["x"], r["y"], r["y"] - d["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$calc")
        local x y top
        read -r x y top <<<"$at"
        at="$x $y"
        [ -n "$top" ] && [ "$x" -ge "$1" ] && [ $((x - $1)) -le 4 ] && [ "$top" -ge "$2" ] && [ $((top - $2)) -le 4 ]
    }
    wait_until 10 moved "$1" "$2" || fail "the window stood at ($at) after a move to ($1, $2)"
    echo "moved the calculator window to ($at)"
}

# switch_to TITLE MENU-KEY ITEM-KEY: the same window, the new title, its
# content where it stood (within a pixel), and the keyboard.
current=$BOX
switch_to() {
    local title=$1 l x y
    step="$current → $title"
    pick "$2" "$3"
    wait_until 10 has_keyboard "$title" || fail "no \"$title\" with the keyboard after the switch"
    l=$(window "$title")
    [ "$(field "$l" 1)" = "$calc" ] || fail "\"$title\" came in a window of its own, not in the calculator window"
    no_window "$current" || fail "\"$current\" stayed on show"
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
wait_until 10 qt_has_keyboard || fail "the program did not get the keyboard for Alt+V"
keys alt+v
wait_until 10 has_keyboard "$ABOUT" || fail "no \"$ABOUT\" window with the keyboard"
about=$(window "$ABOUT")
# Modal: the calculator's menu does not answer while it is open. (sway
# centres every dialog on the output, so where it stands says nothing.)
# Esc, which closes it, comes after the calculator's keys: once it has
# closed, the program has handled them too.
wait_until 10 qt_has_keyboard || fail "\"$ABOUT\" did not get the keyboard as Qt sees it"
made=$(popups_made)
keys alt+e f
has_window "$ABOUT" || fail "\"$ABOUT\" went away at a key meant for the calculator"
keys Escape
wait_until 10 no_window "$ABOUT" || fail "\"$ABOUT\" did not close at Esc"
if ! has_window "$BOX" || has_window "$FORMATION" || [ "$(popups_made)" -ne "$made" ]; then
    fail "the calculator's menu answered while \"$ABOUT\" was open"
fi
echo "\"$ABOUT\" at ($(field "$about" 2) $(field "$about" 3)), the calculator blocked"
wait_until 10 has_keyboard "$BOX" || fail "\"$BOX\" did not get the keyboard back"

step="bet text"
pick e w
# From the selected bet family to the horse count, then calculate.
wait_until 10 qt_has_keyboard || fail "the program did not get the keyboard back from the menu"
keys Tab Return
wait_until 10 has_window "$CLIP" || fail "no \"$CLIP\" after a calculation with the switch on"
# What the compositor does with the new window: the keyboard back on the
# calculator (smart), or the calculator marked urgent.
case $activation in
smart) settled() { has_keyboard "$BOX"; } ;;
urgent) settled() { local l; l=$(window "$BOX"); [ "$(field "$l" 7)" = 1 ] || [ "$(field "$l" 6)" = 1 ]; } ;;
esac
wait_until 10 settled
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
wait_until 10 no_window "$BOX" || fail "\"$BOX\" did not close"
# The program quits, if it wrongly does, once it has handled the close:
# the calculator's surface destroyed in its log, then any message it
# handles after that (the keyboard's move to the bet text window).
closed_then_more() {
    awk '/-> xdg_toplevel[@#][0-9]+\.destroy\(/ { d = NR }
         d && NR > d && /^\[[ 0-9.]+\] (\{[^}]*\} )?[a-z_0-9]+[@#][0-9]+\./ { found = 1 }
         END { exit !found }' "$work/app.log"
}
wait_until 10 closed_then_more || [ -e "$work/app.rc" ] || fail "the program handled nothing after \"$BOX\" closed"
[ -e "$work/app.rc" ] && fail "the program ended while \"$CLIP\" was still open"
has_window "$CLIP" || fail "\"$CLIP\" vanished with the calculator"
run swaymsg "[con_id=$(field "$(window "$CLIP")" 1)] kill" >/dev/null
wait_until 30 test -e "$work/app.rc" || fail "the program still ran 30 s after its last window closed"
rc=$(cat "$work/app.rc")
[ "$rc" = 0 ] || fail "the program exited with status $rc, expected 0"
app_pid=''

echo "e2e sway_walk ($activation): all steps passed"
