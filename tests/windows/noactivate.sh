#!/usr/bin/env bash
# The bet text window must leave the keyboard with the calculator. Windows
# honours the program's "show without activating"; under Wine only a
# display without a window manager shows it, as Wine then does the
# activating itself: a calculation opens the bet text window, the focus
# stays in the box window, and the next keys typed there calculate again.
# Usage: noactivate.sh PATH-TO-MAMEKAZOE (a launcher of the Windows exe)
set -uo pipefail

readonly BOX="ボックス"
readonly CLIP="買い目コピペ用ウィンドウ"

# shellcheck source=../e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh" "$@"
box='' clip=''
xs_need_tools Xvfb xdotool xclip timeout realpath

focused() {
    [ "$(xs_xdo getwindowfocus 2>/dev/null)" = "$1" ]
}

# clip_text_is TEXT: the bet text window's text, selected and copied
# there; without a window manager a click gives it the focus.
clip_text_is() {
    printf '%s' "$1" >"$xs_work/expected.txt"
    : >"$xs_work/clipboard.txt"
    xs_xdo mousemove --window "$clip" 20 20 click 1
    xs_xdo key --window "$clip" ctrl+a ctrl+c
    xs_wait_until 5 xs_clipboard_is "$xs_work/expected.txt"
}

step="display"
xs_start_display
step="start-up"
xs_start_app "$bin"
xs_await_window box "$BOX"
xs_xdo windowfocus --sync "$box" || xs_fail "could not give \"$BOX\" the focus"

step="first calculation"
xs_xdo key alt+e
sleep 0.5
xs_xdo key w
sleep 0.5
xs_xdo key Tab 6 Return
xs_await_window clip "$CLIP"
sleep 1
focused "$box" || xs_fail "the focus left \"$BOX\" for \"$(xs_focus_name)\" when \"$CLIP\" opened"

step="typing on"
# Tab 6 left the focus on the horse count: its text goes, 7 comes.
xs_xdo key BackSpace 7 Return
sleep 1
clip_text_is "$(printf '%s\n\n%s' "馬連・枠連・ワイド7頭ボックス 各100円" "21点    2,100円")" ||
    xs_fail "the keys typed after the bet text window opened did not reach \"$BOX\"" \
        "(bet text: \"$(cat "$xs_work/clipboard.txt")\")"

echo "noactivate: all steps passed"
