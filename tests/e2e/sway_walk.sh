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
sway_activation=$activation

# shellcheck source=swaysession.sh
source "$(dirname "${BASH_SOURCE[0]}")/swaysession.sh" "$1"

# switch_to TITLE MENU-KEY ITEM-KEY: the new title, the keyboard, and the
# calculator window's content where it stood (within a pixel) - unless
# the switch grew the window: the program cannot see its place, and
# mapped anew, for sway to place it, it must stand wholly on the output.
current=$BOX
switch_to() {
    local title=$1 l x y was
    step="$current → $title"
    was=$(field "$(window "$current")" 5)
    pick "$2" "$3"
    wait_until 10 has_keyboard "$title" || fail "no \"$title\" with the keyboard after the switch"
    l=$(window "$title")
    no_window "$current" || fail "\"$current\" stayed on show"
    [ "$(windows | wc -l)" -eq 1 ] || fail "\"$title\" came in a window of its own, beside the calculator window"
    if [ "$(field "$l" 5)" -gt "$was" ] && [ "$(field "$l" 1)" != "$calc" ]; then
        expect_on_output "$title"
        # Read again: until sway has drawn the title bar, the content stands
        # at the title bar's place.
        l=$(window "$title")
        calc=$(field "$l" 1)
        at="$(field "$l" 2) $(field "$l" 3)"
        echo "$current → $title: grown, mapped anew at ($at), $(field "$l" 4)x$(field "$l" 5)"
        current=$title
        return
    fi
    [ "$(field "$l" 1)" = "$calc" ] || fail "\"$title\" came in a window of its own, not in the calculator window"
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
