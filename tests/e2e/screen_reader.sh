#!/usr/bin/env bash
# The real mamekazoe used by keyboard alone with Debian's Orca screen reader
# on a private X display: a private session bus with the AT-SPI bus, speech
# through speech-dispatcher's dummy output, and what Orca says read from its
# debug log. A box calculation with the spoken field names, the spoken
# result and the bet text read line by line; the formation's columns; the
# multi window as it opens; the About window's mail link by Enter, Space
# and its AT-SPI action. The bet texts, read through AT-SPI, are as copied.
# Usage: screen_reader.sh PATH-TO-MAMEKAZOE
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly ABOUT="バージョン情報"

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"
# shellcheck source=screen_reader_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/screen_reader_session.sh"

box='' clip='' formation='' multi='' about=''

xs_need_tools Xvfb openbox xdotool xclip timeout realpath dbus-daemon orca speech-dispatcher
sr_need_python

link_said_or_taken_silently() {
    sr_find_said "link" ||
        tail -n +$((sr_mark + 1)) "$xs_work/orca.log" | grep -q 'Changing locus of focus from .* to \[link: .*Notify: False'
}

step="display"
xs_start_display
xs_start_wm openbox
step="screen reader"
sr_start_buses
sr_start_orca

step="start-up"
sr_fake_mail_program
sr_mark
# Built with the sanitizers: the full stack of each allocation, which the
# suppression of Qt's held key events (tests/lsan.supp) needs to match.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
xs_start_app env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 PATH="$xs_work/bin:$PATH" "$bin"
xs_await_window box "$BOX"
xs_wait_until 10 xs_active_is "$box" || xs_fail "expected the active window \"$BOX\" at start, saw \"$(xs_active_name)\""
sr_await_said "$BOX frame"

step="extents"
# Where the reader says the window is, is where X has it (at Qt's scale 1:
# Qt 6.4 gives AT-SPI unscaled places at any other).
client=$(xs_client_of "$box") || xs_fail "no geometry for \"$BOX\""
[ "$(sr_query extents frame "$BOX")" = "$client" ] ||
    xs_fail "AT-SPI places \"$BOX\" at $(sr_query extents frame "$BOX"), X at $client"

step="fields by name"
# The focus starts on the bet family; Tab goes to the two fields, each
# spoken by the label beside it, and back.
sr_key Tab
sr_await_said "頭BOX text"
sr_key Tab
sr_await_said "金額 text"
sr_key shift+Tab
sr_await_said "頭BOX text"

step="result spoken"
sr_key Return
sr_await_said "15点 1,500円"
sr_expect_once "15点 1,500円"
sr_query state text 頭BOX focused || xs_fail "the focus left 頭BOX after Enter"

step="errors spoken"
sr_type x
sr_key Return
sr_await_said "エラー 頭数を確認"
sr_expect_once "エラー 頭数を確認"
sr_key ctrl+a
sr_type 6
sr_key Tab
sr_await_said "金額 text"
sr_key ctrl+a
sr_type x
sr_key Return
# The calculation takes the focus back to 頭BOX, and the amount left
# behind is reported in a message box, which the reader reads too: the
# result and the alert in either order (Orca 46 has the alert first at
# times).
before=$sr_mark
sr_await_said "15点 金額を確認"
spoken_at=$sr_match
sr_mark=$before
sr_await_said "alert エラー"
sr_await_said "金額に誤りがあります。"
[ "$sr_mark" -gt "$spoken_at" ] || sr_mark=$spoken_at
sr_key Return
sr_await_said "頭BOX text"
sr_expect_once "15点 金額を確認" "$spoken_at"
sr_key Tab
sr_await_said "金額 text"
sr_key ctrl+a
sr_type 100
sr_key shift+Tab
sr_await_said "頭BOX text"

step="bet text switch"
shown=$(xs_visible_count)
sr_open_menu e
sr_await_said "フォーメーション(F)"
sr_key w
xs_wait_until 5 xs_count_is "$shown" || xs_fail "W did not close the menu"
sr_await_said "頭BOX text"

step="bet text"
sr_key Return
xs_await_window clip "$CLIP"
sr_await_said "15点 1,500円"
sr_expect_once "15点 1,500円"
box_text=$(printf '%s\n\n%s' "馬連・枠連・ワイド6頭ボックス 各100円" "15点    1,500円")
sr_expect_text "買い目" "$box_text"
xs_copy_expect "$clip" "$box_text"

step="bet text line by line"
# xs_copy_expect left the window active with everything selected.
sr_await_said "selected"
sr_key ctrl+Home
sr_await_said "Text unselected."
sr_await_said "馬連・枠連・ワイド6頭ボックス 各100円"
sr_key Down
sr_await_said "blank"
sr_key Down
sr_await_said "15点    1,500円"
sr_key Up
sr_key Up
sr_await_said "馬連・枠連・ワイド6頭ボックス 各100円"

step="formation"
xs_activate "$box"
sr_await_said "$BOX frame"
sr_open_menu e
sr_await_said "フォーメーション(F)"
sr_key f
xs_await_window formation "$FORMATION"
# The same window, now titled フォーメーション: the focus is on its first bet type.
sr_await_said "馬連・ワイド"

step="formation columns"
# 3連単 (the fifth bet type, by arrow keys), then Tab through the two
# fields into each column in turn: the reader names the column, then
# goes down its 18 boxes to its 全選択.
sr_key Right Right Right Right
sr_await_said "3連単"
sr_key Tab Tab Tab
sr_await_said "1着 panel"
sr_await_said "1 check box"
for column in 1 2 3; do
    if [ "$column" -gt 1 ]; then
        sr_key Tab
        sr_await_said "${column}着 panel"
        sr_await_said "1 check box"
    fi
    sr_key $(printf 'Tab %.0s' $(seq 17))
    sr_await_said "18 check box"
    sr_key Tab
    sr_await_said "全選択 check box not checked"
done

step="formation ticked by keyboard"
# Space ticks each column's 全選択, from the third back to the first.
for column in 3 2 1; do
    sr_key space
    sr_await_said "checked"
    [ "$column" -gt 1 ] || break
    sr_key $(printf 'shift+Tab %.0s' $(seq 19))
    sr_await_said "全選択 check box not checked"
done
sr_key Return
sr_await_said "4896点 489,600円"
sr_expect_once "4896点 489,600円"
formation_text=
for place in 1 2 3; do
    formation_text+="${place}着(${place}番目): "
    for horse in $(seq 18); do formation_text+="${horse}番、"; done
    formation_text+=$'\n'
done
formation_text+=$'各100円\n\n4896点    489,600円'
sr_expect_text "買い目" "$formation_text"

step="multi"
# As it opens: 3連単, one axis, マルチ, 17 others; Enter in 相手の数.
# The formation's tools menu is 他のツール(T).
sr_open_menu t
sr_key m
xs_await_window multi "$MULTI"
sr_await_said "3連単"
reached=0
for _ in 1 2 3 4 5 6; do
    sr_key Tab
    if xs_wait_until 3 sr_find_said "相手の数 text"; then
        reached=1
        break
    fi
done
[ "$reached" -eq 1 ] || xs_fail "Tab did not reach 相手の数"
sr_mark=$sr_match
sr_key Return
sr_await_said "816点 81,600円"
sr_expect_once "816点 81,600円"
sr_expect_text "買い目" $'3連単 軸1頭マルチ 17頭流し 各100円\n\n816点    81,600円'

step="about link"
sr_key alt+v
xs_await_window about "$ABOUT"
sr_await_said "$ABOUT dialog"
# Orca 46 (Ubuntu 24.04), when it handles Alt+V only after the window is
# up, takes the focused link as its own focus without a word and then
# drops the link's focus event as no change; its Where Am I (KP_Enter)
# then says the link.
xs_wait_until 10 link_said_or_taken_silently || xs_fail "Orca neither said \"link\" nor took the link as its focus within 10 s"
if ! sr_find_said "link"; then
    echo "e2e screen_reader: Orca took the link as its focus without a word; asking Where Am I"
    sr_key KP_Enter
fi
sr_await_said "link"
actions=$(sr_query actions link '*')
[ "${actions%%$'\n'*}" = Press ] || xs_fail "the mail link's first action is not Press: ${actions//$'\n'/ }"
sr_key Return
sr_await_mail 1
sr_query do link '*' Press || xs_fail "the mail link's Press action failed"
sr_await_mail 2
sr_key space
sr_await_mail 3
xs_wait_until 5 xs_active_is "$about" || xs_fail "the About window did not stay open"
sr_key Escape
xs_wait_until 5 xs_no_window "$ABOUT" || xs_fail "Esc did not close \"$ABOUT\""

step="close"
# The program ends cleanly with the reader attached (and, built with the
# sanitizers, leaks nothing).
xs_wait_until 5 xs_active_is "$box" || xs_fail "expected \"$MULTI\" active after \"$ABOUT\" closed"
close_calculator_then_bet_text "$MULTI" "$CLIP" "$clip"

echo "e2e screen_reader: all steps passed"
