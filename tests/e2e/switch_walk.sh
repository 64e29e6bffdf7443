#!/usr/bin/env bash
# Drives the real mamekazoe binary on a private X display through every
# switch between the three calculators, by the menus' access keys: each
# calculator comes into the same window, whose outer frame stays where it
# stood, also after the user moved it, unless the new calculator would not
# fit on the screen there: then it moves only as far as needed, and back to
# where the user had it after a switch to a smaller one. On the way
# a formation ticked by mouse and a multi calculation are copied through
# the bet text window, which comes up without taking the keyboard, stays
# open across the switches and keeps the run going after the calculator
# closes. Then a second run moves the window it starts with before the
# switch.
# Usage: switch_walk.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly CLIP="買い目コピペ用ウィンドウ"

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

# Window ids, set by xs_await_window (through switch_to's VAR); current is
# the calculator on show.
# shellcheck disable=SC2034
box='' formation='' multi='' clip=''
current='' current_title=''
# Where the user last put the calculator window (or it first stood).
user_at=''

xs_need_tools Xvfb xdotool xclip xwininfo xprop python3 timeout realpath

# frame_of ID: "X Y" of the outer frame, the client's place less the frame
# extents (left, right, top, bottom) the window manager has set. Not from
# xdotool getwindowgeometry: under openbox it adds the frame offset twice.
# Fails while the window is not framed yet.
frame_of() {
    local client extents x y
    client=$(xs_client_of "$1") || return 1
    extents=$(timeout 5 xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
    read -r x y _ <<<"$client"
    echo "$((x - BASH_REMATCH[1])) $((y - BASH_REMATCH[3]))"
}

# frame_near ID X Y: the frame stands within 1 pixel of (X, Y).
frame_near() {
    local at fx fy dx dy
    at=$(frame_of "$1") || return 1
    read -r fx fy <<<"$at"
    dx=$((fx - $2)) dy=$((fy - $3))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}

# expect_frame ID "X Y": the window manager may place a window late, and
# the program or it could move it again just after; the position must
# hold once both have handled all that was on its way.
expect_frame() {
    local x y
    read -r x y <<<"$2"
    xs_wait_until 5 frame_near "$1" "$x" "$y" && xs_settle "$1" && frame_near "$1" "$x" "$y" && return 0
    xs_fail "expected the frame of \"$(xs_window_name "$1")\" at ($x $y), saw ($(frame_of "$1" || echo "no frame"))"
}

# frame_size_of ID: "WIDTH HEIGHT" of the outer frame.
frame_size_of() {
    local client extents w h
    client=$(xs_client_of "$1") || return 1
    extents=$(timeout 5 xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
    read -r _ _ w h <<<"$client"
    echo "$((w + BASH_REMATCH[1] + BASH_REMATCH[2])) $((h + BASH_REMATCH[3] + BASH_REMATCH[4]))"
}

# fitted POS LENGTH LOW HIGH: where a span must start to lie in [LOW, HIGH),
# moved as little as possible.
fitted() {
    local pos=$1
    [ $((pos + $2)) -gt "$4" ] && pos=$(($4 - $2))
    [ "$pos" -lt "$3" ] && pos=$3
    echo "$pos"
}

# fitted_frame ID "X Y": where the frame of ID must stand when it stood at
# (X, Y) before its size changed: there, or moved only as far as needed to
# lie wholly in the window manager's work area.
fitted_frame() {
    local size area x y w h ax ay aw ah
    size=$(frame_size_of "$1") || return 1
    area=$(timeout 5 xprop -root -notype _NET_WORKAREA 2>/dev/null)
    if [[ $area =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
        ax=${BASH_REMATCH[1]} ay=${BASH_REMATCH[2]} aw=${BASH_REMATCH[3]} ah=${BASH_REMATCH[4]}
    else
        # KWin without a desktop shell sets no work area: the whole screen.
        ax=0 ay=0
        read -r aw ah <<<"$(xs_xdo getdisplaygeometry)" || return 1
    fi
    read -r x y <<<"$2"
    read -r w h <<<"$size"
    echo "$(fitted "$x" "$w" "$ax" $((ax + aw))) $(fitted "$y" "$h" "$ay" $((ay + ah)))"
}

# fits_near ID "X Y": the frame stands within 1 pixel of where fitted_frame
# puts it, for the size it has now.
fits_near() {
    local want
    want=$(fitted_frame "$1" "$2") || return 1
    # shellcheck disable=SC2086
    frame_near "$1" $want
}

# expect_fitted ID "X Y" TITLE: as expect_frame, at the fitted place.
expect_fitted() {
    xs_wait_until 5 fits_near "$1" "$2" && xs_settle "$1" && fits_near "$1" "$2" && return 0
    xs_fail "expected the frame of \"$3\" at ($(fitted_frame "$1" "$2" || echo "?")) from ($2)," \
        "saw ($(frame_of "$1" || echo "no frame")), size ($(frame_size_of "$1" || echo "?"))"
}

frame_moved() {
    local at
    at=$(frame_of "$1") && [ "$at" != "$2" ]
}

# move_current X Y: moves the calculator as a user would, by the window
# manager, and waits until the new place is seen and holds.
move_current() {
    local before seen
    before=$(frame_of "$current") || xs_fail "\"$current_title\" has no frame"
    xs_xdo windowmove "$current" "$1" "$2" || xs_fail "xdotool could not move \"$current_title\""
    xs_wait_until 5 frame_moved "$current" "$before" ||
        xs_fail "\"$current_title\" stayed at ($before) after a move to ($1, $2)"
    seen=$(frame_of "$current")
    expect_frame "$current" "$seen"
    user_at=$seen
    echo "moved \"$current_title\" from ($before) to ($seen)"
}

# switch_to VAR TITLE MENU-KEY ITEM-KEY: from the current calculator to
# another by its tools menu. It comes into the same window, which keeps its
# frame position (or is moved onto the screen from where the user had it)
# and the keyboard; the bet
# text window, once open, stays.
switch_to() {
    local var=$1 title=$2 at
    step="$current_title → $title"
    xs_activate "$current"
    at=$(frame_of "$current") || xs_fail "\"$current_title\" has no frame"
    pick "$3" "$4"
    xs_await_window "$var" "$title"
    [ "${!var}" = "$current" ] ||
        xs_fail "\"$title\" came in a window of its own (${!var}), not in the calculator window ($current)"
    xs_wait_until 5 xs_no_window "$current_title" || xs_fail "\"$current_title\" stayed on show"
    expect_fitted "${!var}" "${user_at:-$at}" "$title"
    xs_wait_until 5 xs_active_is "${!var}" ||
        xs_fail "expected \"$title\" to be active, saw \"$(xs_active_name)\""
    if [ -n "$clip" ] && [ "$(xs_window "$CLIP")" != "$clip" ]; then
        xs_fail "\"$CLIP\" did not stay open across the switch"
    fi
    echo "$current_title → $title: frame at ($at), now at ($(frame_of "${!var}"))"
    current=${!var} current_title=$title
}

start_on_box
xs_wait_until 5 frame_of "$box" || xs_fail "\"$BOX\" got no frame"
current=$box current_title=$BOX user_at=$(frame_of "$box")

# The design position (twips) is that of the client area below the menu
# bar: the window's client less the bar, whose height is what the window
# has beyond the design's 3915 x 2625.
step="box at its design position"
read -r cx cy cw ch <<<"$(xs_client_of "$box")"
bar=$((ch - (2625 * cw + 3915 / 2) / 3915))
want_x=$(((1890 * cw + 3915 / 2) / 3915)) want_y=$(((2025 * cw + 3915 / 2) / 3915))
dx=$((cx - want_x)) dy=$((cy + bar - want_y))
if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
    xs_fail "expected the client area below the menu bar at ($want_x, $want_y), saw ($cx, $((cy + bar)))"
fi

switch_to formation "$FORMATION" e f

step="bet text switch"
shown=$(xs_visible_count)
pick t w
xs_wait_until 5 xs_count_is "$shown" || xs_fail "W did not close the menu"

step="formation ticks"
# Boxes 1 and 2 of column 1, boxes 1, 2 and 3 of column 2.
xs_tick_formation "$current" 0 1
xs_tick_formation "$current" 0 2
xs_tick_formation "$current" 1 1
xs_tick_formation "$current" 1 2
xs_tick_formation "$current" 1 3
xs_click_twips "$current" "${XS_FORMATION_AMOUNT[@]}"
# Enter in a field calculates.
xs_xdo key Return
xs_await_window clip "$CLIP"
focus_stays_on "$current" ||
    xs_fail "expected the keyboard to stay in \"$current_title\" after \"$CLIP\" appeared," \
        "saw active \"$(xs_active_name)\", focus \"$(xs_focus_name)\""
xs_copy_expect "$clip" "$(printf '%s\n' "1着(1番目): 1番、2番、" "2着(2番目): 1番、2番、3番、" "各100円" "" "3点    300円")"

step="move $FORMATION"
xs_activate "$current"
move_current 420 160
switch_to multi "$MULTI" t m

step="multi calculation"
# Into Txt金額 of the fresh window, then Enter.
xs_click_twips "$current" "${XS_MULTI_AMOUNT[@]}"
xs_xdo key Return
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "3連単 軸1頭マルチ 17頭流し 各100円" "816点    81,600円")"

switch_to box "$BOX" e b
step="move $BOX"
move_current 200 300
switch_to multi "$MULTI" e m
switch_to formation "$FORMATION" e f
switch_to box "$BOX" t b

step="close"
xs_activate "$current"
close_calculator_then_bet_text "$BOX" "$CLIP" "$clip"

# The window the program starts with is placed by its client area, the
# others by their frame; a move of that first window must carry over too.
step="second start-up"
xs_start_app "$bin"
clip=''
xs_await_window box "$BOX"
xs_wait_until 5 xs_active_is "$box" ||
    xs_fail "expected the active window \"$BOX\" at start, saw \"$(xs_active_name)\""
xs_wait_until 5 frame_of "$box" || xs_fail "\"$BOX\" got no frame"
current=$box current_title=$BOX user_at=$(frame_of "$box")
step="move $BOX at start"
move_current 640 90
switch_to formation "$FORMATION" e f

step="second close"
xs_xdo key alt+F4
xs_wait_until 30 test -e "$xs_work/app.rc" || xs_fail "the program still ran 30 s after its last window closed"
rc=$(cat "$xs_work/app.rc")
[ "$rc" = 0 ] || xs_fail "the program exited with status $rc, expected 0"

echo "e2e switch_walk: all steps passed"
