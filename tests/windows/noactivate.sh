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
xs_need_tools Xvfb xdotool xclip import convert python3 timeout realpath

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

# grab ID FILE: the window's pixels.
grab() {
    timeout 10 import -window "$1" "ppm:$2" 2>/dev/null
}

# looks_changed ID FILE: the window no longer looks as grabbed in FILE.
looks_changed() {
    grab "$1" "$xs_work/now.ppm" && ! cmp -s "$2" "$xs_work/now.ppm"
}

step="first calculation"
xs_pick_closed e w
xs_xdo key Tab 6 Return
xs_await_window clip "$CLIP"
# Painted (more than a background and a frame): Wine has had its chance
# to activate it.
clip_painted() { grab "$clip" "$xs_work/clip-blank.ppm" && [ "$(convert "$xs_work/clip-blank.ppm" -format '%k' info:)" -gt 2 ]; }
xs_wait_until 10 clip_painted || xs_fail "\"$CLIP\" was never painted"
# And once the program has handled all that came with the window's map.
xs_settle "$clip"
focused "$box" || xs_fail "the focus left \"$BOX\" for \"$(xs_focus_name)\" when \"$CLIP\" opened"

step="typing on"
# Tab 6 left the focus on the horse count: its text goes, 7 comes; the
# bet text window shows the new text before it is copied.
# The picture to compare with once two grabs in a row agree (its first
# paint may still be under way).
settled() {
    cp "$xs_work/clip-before.ppm" "$xs_work/clip-last.ppm" 2>/dev/null
    grab "$clip" "$xs_work/clip-before.ppm" && cmp -s "$xs_work/clip-last.ppm" "$xs_work/clip-before.ppm"
}
xs_wait_until 10 settled || xs_fail "\"$CLIP\" kept changing"
xs_xdo key BackSpace 7 Return
xs_wait_until 10 looks_changed "$clip" "$xs_work/clip-before.ppm" ||
    xs_fail "\"$CLIP\" did not change at the keys typed into \"$BOX\" (focus: \"$(xs_focus_name)\")"
clip_text_is "$(printf '%s\n\n%s' "馬連・枠連・ワイド7頭ボックス 各100円" "21点    2,100円")" ||
    xs_fail "the keys typed after the bet text window opened did not reach \"$BOX\"" \
        "(bet text: \"$(cat "$xs_work/clipboard.txt")\")"

echo "noactivate: all steps passed"
