#!/usr/bin/env bash
# Drives the real mamekazoe binary by keyboard on a private X display:
# the box calculation copied through the bet text window, the About window,
# and the program ending when its last window closes.
# Usage: box_copy.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly ABOUT="バージョン情報"

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

# Window ids, set by xs_await_window.
box='' clip='' about=''

xs_need_tools Xvfb xdotool xclip python3 timeout realpath

start_on_box

step="copy-paste switch"
shown=$(xs_visible_count)
xs_xdo key alt+e
xs_wait_until 5 xs_count_above "$shown" || xs_fail "Alt+E opened no menu"
xs_xdo key w
xs_wait_until 5 xs_count_is "$shown" || xs_fail "W did not close the menu"

step="calculate"
xs_xdo key Tab 6 Return
xs_await_window clip "$CLIP"
focus_stays_on "$box" ||
    xs_fail "expected the focus to stay in \"$BOX\" after the bet text window opened," \
        "saw active \"$(xs_active_name)\", focus \"$(xs_focus_name)\""

step="copy"
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "馬連・枠連・ワイド6頭ボックス 各100円" "15点    1,500円")"

step="about"
xs_activate "$box"
xs_xdo key alt+v
xs_await_window about "$ABOUT"
xs_wait_until 5 xs_active_is "$about" ||
    xs_fail "expected \"$ABOUT\" to be active, saw \"$(xs_active_name)\""
xs_xdo key alt+F4
xs_wait_until 5 xs_no_window "$ABOUT" || xs_fail "Alt+F4 did not close \"$ABOUT\""
xs_wait_until 5 xs_active_is "$box" ||
    xs_fail "expected \"$BOX\" to be active after \"$ABOUT\" closed, saw \"$(xs_active_name)\""

step="close"
close_calculator_then_bet_text "$BOX" "$CLIP" "$clip"

echo "e2e box_copy: all steps passed"
