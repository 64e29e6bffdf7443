# A headless sway for the native Wayland tests, sourced with the path of
# the program: sway and the program as the unprivileged user mkuser when
# run as root (sway refuses root), one virtual keyboard (vkeyboard.py),
# the program's Wayland log, and the program started with its box window
# taking the keyboard; calc is that window's container. The caller sets
# BOX and may set sway_activation (focus_on_window_activation, smart when
# unset), sway_output (the mode, 1280x800) and sway_scale (1).
# Helpers: run, wait_until, windows, window, has_window, no_window,
# field, has_keyboard, fail, keys, qt_has_keyboard, pick, move_to,
# expect_on_output (with out_w and out_h, the output's logical size).
# shellcheck shell=bash

for tool in sway swaymsg python3 timeout realpath; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool $tool" >&2; exit 1; }
done

# shellcheck source=waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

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
output HEADLESS-1 resolution ${sway_output:-1280x800} position 0 0 scale ${sway_scale:-1}
default_border normal
focus_on_window_activation ${sway_activation:-smart}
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
# Sway draws title bars: the program asks it for one instead of drawing its own.
grep -q -E -- '-> zxdg_decoration_manager_v1[@#][0-9]+\.get_toplevel_decoration\(' "$work/app.log" ||
    fail "the program did not ask sway for a title bar"

# The output's logical size, "WIDTH HEIGHT".
read -r out_w out_h < <(run timeout 5 swaymsg -r -t get_outputs | python3 -c '
import json, sys
r = json.load(sys.stdin)[0]["rect"]
print(r["width"], r["height"])')
[ -n "${out_h:-}" ] || fail "sway gave no output size"

# outer TITLE: "X Y WIDTH HEIGHT" of the window with sway's title bar and
# border, once sway has drawn the title bar.
outer() {
    run timeout 5 swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "org.example.Mamekazoe" and n.get("name") == sys.argv[1]:
        r, d = n["rect"], n["deco_rect"]
        if d["height"] > 0:
            print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1" | head -n 1
}

frame=''
on_output() {
    local x y w h
    frame=$(outer "$1")
    read -r x y w h <<<"$frame"
    [ -n "${h:-}" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$out_w" ] && [ $((y + h)) -le "$out_h" ]
}

# expect_on_output TITLE: within 5 s, and still a moment later (sway may
# show a move in steps).
expect_on_output() {
    wait_until 5 on_output "$1" && sleep 0.3 && on_output "$1" && { echo "\"$1\": $frame"; return 0; }
    on_output "$1"
    fail "\"$1\" is not wholly on the ${out_w}x${out_h} output: x y width height $frame"
}

# move_to X Y: the user's move; waits until sway has it and returns the
# content's place as "X Y".
at=''
move_to() {
    run swaymsg "[con_id=$calc] move position $1 $2" >/dev/null || fail "swaymsg could not move the window"
    # Done once the content stands below its title bar at the place asked
    # for: sway may show the move in steps.
    # shellcheck disable=SC2317 # called through wait_until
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
