#!/usr/bin/env bash
# A laptop screen at a scale of 1.25 (1366 x 768, Xft.dpi 120): every
# calculator must stand wholly on the screen, at start and after each
# switch, however tall it is. The window moves only as far as needed.
# Usage: screen_fit.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"

# shellcheck disable=SC2034
xs_screen=1366x768x24 xs_xft_dpi=120
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

box=''

xs_need_tools Xvfb xdotool xwininfo xprop timeout realpath

# on_screen ID: the outer frame lies wholly within the 1366 x 768 screen.
on_screen() {
    local client extents x y w h
    client=$(xs_client_of "$1") || return 1
    extents=$(timeout 5 xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
    read -r x y w h <<<"$client"
    frame="$((x - BASH_REMATCH[1])) $((y - BASH_REMATCH[3])) $((w + BASH_REMATCH[1] + BASH_REMATCH[2]))x$((h + BASH_REMATCH[3] + BASH_REMATCH[4]))"
    [ $((x - BASH_REMATCH[1])) -ge 0 ] && [ $((y - BASH_REMATCH[3])) -ge 0 ] &&
        [ $((x + w + BASH_REMATCH[2])) -le 1366 ] && [ $((y + h + BASH_REMATCH[4])) -le 768 ]
}

# expect_on_screen ID TITLE: within 5 s, and still a moment later.
expect_on_screen() {
    frame=''
    xs_wait_until 5 on_screen "$1" && sleep 0.3 && on_screen "$1" && { echo "\"$2\": frame $frame"; return 0; }
    on_screen "$1"
    xs_fail "\"$2\" is not wholly on the 1366x768 screen: frame at $frame"
}

start_on_box
step="box at start"
expect_on_screen "$box" "$BOX"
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

echo "e2e screen_fit: all steps passed"
