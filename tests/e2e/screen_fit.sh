#!/usr/bin/env bash
# A laptop screen at a scale of 1.25 (1366 x 768, Xft.dpi 120), or the
# screen and Xft.dpi in SCREEN_FIT (as "1366x768 144"): every calculator
# must stand wholly on the screen, at start and after each switch, however
# tall it is; one the screen cannot hold scrolls inside it. The window
# moves only as far as needed, and back to where it was after. The About
# window and the bet text window then stand wholly on the screen too.
# Under Wine the scale is the prefix's (LogPixels), not Xft.dpi.
# Usage: [SCREEN_FIT="WxH DPI"] screen_fit.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly ABOUT="バージョン情報"
readonly CLIP="買い目コピペ用ウィンドウ"

read -r screen_size xs_xft_dpi <<<"${SCREEN_FIT:-1366x768 120}"
screen_w=${screen_size%x*} screen_h=${screen_size#*x}
# shellcheck disable=SC2034
xs_screen=${screen_size}x24
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

box='' about='' clip=''

xs_need_tools Xvfb xdotool xwininfo xprop python3 timeout realpath

# on_screen ID: the outer frame lies wholly within the screen.
on_screen() {
    local client extents x y w h
    client=$(xs_client_of "$1") || return 1
    extents=$(timeout 5 xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
    read -r x y w h <<<"$client"
    frame="$((x - BASH_REMATCH[1])) $((y - BASH_REMATCH[3])) $((w + BASH_REMATCH[1] + BASH_REMATCH[2]))x$((h + BASH_REMATCH[3] + BASH_REMATCH[4]))"
    [ $((x - BASH_REMATCH[1])) -ge 0 ] && [ $((y - BASH_REMATCH[3])) -ge 0 ] &&
        [ $((x + w + BASH_REMATCH[2])) -le "$screen_w" ] && [ $((y + h + BASH_REMATCH[4])) -le "$screen_h" ]
}

# expect_on_screen ID TITLE: within 5 s, and still once the program and
# the window manager have handled all that was on its way.
expect_on_screen() {
    frame=''
    xs_wait_until 5 on_screen "$1" && xs_settle "$1" && on_screen "$1" && { echo "\"$2\": frame $frame"; return 0; }
    on_screen "$1"
    xs_fail "\"$2\" is not wholly on the ${screen_size} screen: frame at $frame"
}

start_on_box
step="box at start"
expect_on_screen "$box" "$BOX"
# At the scale asked for: the box's design width is 3915 twips.
read -r _ _ box_w _ <<<"$(xs_client_of "$box")"
[ "$box_w" = $(((3915 * xs_xft_dpi + 720) / 1440)) ] ||
    xs_fail "\"$BOX\" is $box_w px wide, not as at $xs_xft_dpi dpi"
# The user puts it low, where the formation does not fit below it.
step="box moved low"
read -r _ _ box_size <<<"$frame"
box_h=${box_size#*x}
xs_xdo windowmove "$box" 40 $((screen_h - box_h))
# xdotool places the client; openbox keeps the frame on the screen.
placed_low() {
    local fy
    on_screen "$box" && fy=$(cut -d' ' -f2 <<<"$frame") && [ "$fy" -ge $((screen_h - box_h - 40)) ]
}
xs_wait_until 5 placed_low || xs_fail "the box did not move low: frame at $frame"
user_frame=$frame
echo "box moved by the user: frame $frame"
for hop in "$FORMATION e f" "$MULTI t m" "$FORMATION e f" "$BOX t b"; do
    read -r title keys <<<"$hop"
    step="to $title"
    xs_activate "$box"
    # shellcheck disable=SC2086
    pick $keys
    xs_wait_until 5 xs_has_window "$title" || xs_fail "no \"$title\" after the switch"
    [ "$(xs_window "$title")" = "$box" ] || xs_fail "\"$title\" came in a window of its own"
    expect_on_screen "$box" "$title"
done
# Qt places windows in logical pixels: at a scale of 1.5 or 2 a device
# pixel between two logical ones is out of its reach.
step="back on the box"
read -r bx by bsize <<<"$frame"
read -r ux uy usize <<<"$user_frame"
slack=$(( xs_xft_dpi > 96 ? 1 : 0 ))
[ "$bsize" = "$usize" ] && [ $((bx - ux)) -le "$slack" ] && [ $((ux - bx)) -le "$slack" ] &&
    [ $((by - uy)) -le "$slack" ] && [ $((uy - by)) -le "$slack" ] ||
    xs_fail "the box came back at $frame, not where the user had it ($user_frame)"

step="about"
xs_activate "$box"
xs_xdo key alt+v
xs_await_window about "$ABOUT"
expect_on_screen "$about" "$ABOUT"
xs_wait_until 5 xs_active_is "$about" || xs_fail "\"$ABOUT\" is not active: \"$(xs_active_name)\" is"
xs_xdo key Escape
xs_wait_until 5 xs_no_window "$ABOUT" || xs_fail "Esc did not close \"$ABOUT\""

step="bet text"
xs_activate "$box"
xs_pick_closed e w
# From the bet family to the horse count, then calculate.
xs_xdo key Tab 6 Return
xs_await_window clip "$CLIP"
expect_on_screen "$clip" "$CLIP"

echo "e2e screen_fit: all steps passed"
