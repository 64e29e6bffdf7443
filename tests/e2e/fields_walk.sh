#!/usr/bin/env bash
# Drives the real mamekazoe binary on a private X display: in each
# calculator, an amount refused as the user clicks into the horse field,
# the message closed with Enter, then 12 typed; the field must read 12, not
# the old value with 12 in front of it; a new calculation brings the bet
# text window up over the calculator. The program is started with Qt
# options it must ignore, as it takes no command line.
# Usage: fields_walk.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly MULTI="マルチ(流し)"
readonly FORMATION="フォーメーション"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly ERROR="エラー"

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

box='' multi='' formation='' clip='' message=''

xs_need_tools Xvfb xdotool xclip xwininfo xprop timeout realpath

# refuse_amount_then_enter ID AMOUNT-X AMOUNT-Y FIELD-X FIELD-Y WIDTH HEIGHT:
# 50 into the amount, a click into the horse field, the message closed by
# Enter, and the keyboard back in the calculator.
refuse_amount_then_enter() {
    xs_click_twips "$1" "$2" "$3" "$6" "$7"
    xs_xdo type 50
    xs_click_twips "$1" "$4" "$5" "$6" "$7"
    xs_await_window message "$ERROR"
    xs_wait_until 5 xs_active_is "$message" || xs_fail "expected \"$ERROR\" active, saw \"$(xs_active_name)\""
    xs_xdo key Return
    xs_wait_until 5 xs_no_window "$ERROR" || xs_fail "Enter did not close \"$ERROR\""
    xs_wait_until 5 xs_active_is "$1" || xs_fail "expected the calculator active, saw \"$(xs_active_name)\""
}

# stacked_above A B: window A stands above window B, as the window manager
# stacks them (_NET_CLIENT_LIST_STACKING lists bottom to top).
stacked_above() {
    local list ia=-1 ib=-1 i=0 id
    list=$(timeout 5 xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null) || return 1
    for id in $(printf '%s' "${list#*#}" | tr ',' ' '); do
        [ $((id)) -eq "$1" ] && ia=$i
        [ $((id)) -eq "$2" ] && ib=$i
        i=$((i + 1))
    done
    [ "$ia" -ge 0 ] && [ "$ib" -ge 0 ] && [ "$ia" -gt "$ib" ]
}

# switch_to VAR TITLE FROM-ID MENU-KEY ITEM-KEY: from the calculator FROM-ID
# by its menu to the one titled TITLE, active; its id goes into VAR.
switch_to() {
    xs_activate "$3"
    pick "$4" "$5"
    xs_await_window "$1" "$2"
    xs_wait_until 5 xs_active_is "${!1}" || xs_fail "expected \"$2\" active, saw \"$(xs_active_name)\""
}

step="display"
xs_start_display
xs_start_wm "$wm"
step="start-up with Qt options"
xs_start_app "$bin" -platform nosuchplatform -style nosuchstyle -reverse
xs_await_window box "$BOX"
xs_wait_until 5 xs_active_is "$box" || xs_fail "expected \"$BOX\" active at start, saw \"$(xs_active_name)\""

step="copy-paste switch"
xs_pick_closed e w

step="box: 12 into 頭BOX after a refused amount"
# The middles of Txt金額 and TxtLeft in the box window's 3915 x 2625 twips.
refuse_amount_then_enter "$box" 3127 855 2527 375 3915 2625
xs_xdo type 12
xs_xdo key Return
xs_await_window clip "$CLIP"
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "馬連・枠連・ワイド12頭ボックス 各50円" "66点    3,300円")"

step="formation: 12 into 頭立て after a refused amount"
switch_to formation "$FORMATION" "$box" e f
refuse_amount_then_enter "$formation" "${XS_FORMATION_AMOUNT[0]}" "${XS_FORMATION_AMOUNT[1]}" 547 1215 3345 7425
xs_xdo type 12
# 全選択 of the first two columns, then 計算！.
xs_click_twips "$formation" 330 6330 3345 7425
xs_click_twips "$formation" 1290 6330 3345 7425
stacked_above "$formation" "$clip" || xs_fail "expected the calculator above \"$CLIP\" before calculating"
xs_click_twips "$formation" 787 6847 3345 7425
# A new calculation brings the bet text window up over the calculator.
xs_wait_until 5 stacked_above "$clip" "$formation" || xs_fail "\"$CLIP\" stayed below the calculator"
horses=$(for h in $(seq 1 12); do printf '%s番、' "$h"; done)
xs_copy_expect "$clip" "$(printf '1着(1番目): %s\n2着(2番目): %s\n各50円\n\n%s' "$horses" "$horses" "66点    3,300円")"

step="multi: 12 into 相手の数 after a refused amount"
switch_to multi "$MULTI" "$formation" t m
refuse_amount_then_enter "$multi" "${XS_MULTI_AMOUNT[0]}" "${XS_MULTI_AMOUNT[1]}" 1387 1215 4215 2640
xs_xdo type 12
xs_xdo key Return
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "3連単 軸1頭マルチ 12頭流し 各50円" "396点    19,800円")"

echo "e2e fields_walk: all steps passed"
