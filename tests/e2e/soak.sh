#!/usr/bin/env bash
# Keys typed as fast as a user types them, on the real binary under Xvfb
# and a window manager: the About window opened by its access key (Alt+V)
# and closed by Escape and by Alt+F4 in turn, with the next Alt+V typed
# straight after the closing key; then random switches between the three
# calculators through their tools menus, the item's key typed straight
# after the menu's. Each step must have happened within SOAK_TIMEOUT
# seconds: the old About window unmapped and a new one mapped, or the
# calculator window's title changed to the one picked. A step that did not
# is counted, with the state the program was left in, and the run goes on.
#
# Settings, from the environment:
#   SOAK_ABOUT     About open-close cycles (2000)
#   SOAK_SWITCHES  switches between the calculators (10000)
#   SOAK_DELAY     milliseconds between the keys of a step, as xdotool's
#                  --delay (12, xdotool's own; 0 is no gap at all)
#   SOAK_TIMEOUT   seconds a step may take (5)
#   SOAK_SEED      the switches' random sequence (the time of day)
# Usage: [SOAK_...=...] soak.sh PATH-TO-MAMEKAZOE [openbox|kwin]
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly ABOUT="バージョン情報"

about_cycles=${SOAK_ABOUT:-2000}
switches=${SOAK_SWITCHES:-10000}
delay=${SOAK_DELAY:-12}
limit=${SOAK_TIMEOUT:-5}
seed=${SOAK_SEED:-$(date +%s)}

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

xs_need_tools Xvfb xdotool timeout realpath

box=''
lost_log="$xs_work/lost.txt"
: >"$lost_log"

# soon SECONDS COMMAND...: as xs_wait_until, polling every 10 ms, so that
# thousands of steps do not each wait out a tenth of a second; the time is
# the clock's, not a count of polls, which a loaded machine stretches.
soon() {
    local end=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    while true; do
        "$@" >/dev/null 2>&1 && return 0
        [ "${EPOCHREALTIME/./}" -lt "$end" ] || return 1
        sleep 0.01
    done
}

# The program's windows as "id title" lines, mapped ones only, and the
# keyboard's owner: what a lost step left behind.
state() {
    local id list=''
    for id in $(xs_xdo search --onlyvisible --pid "$xs_app_pid" 2>/dev/null); do
        list+=" $id \"$(xs_window_name "$id")\""
    done
    printf 'active "%s", focus "%s", mapped:%s' "$(xs_active_name)" "$(xs_focus_name)" "${list:- none}"
}

# elapsed NANOSECONDS: whole seconds since that time of day.
elapsed() {
    echo $((($(date +%s%N) - $1 + 500000000) / 1000000000))
}

lost() {
    echo "$*" >>"$lost_log"
    echo "lost: $*" >&2
}

# --- About -----------------------------------------------------------------

about_id=''

# new_about_up OLD-ID: OLD-ID is unmapped and another About window is mapped.
new_about_up() {
    local now
    [ -z "$1" ] || xs_no_window_id "$1" || return 1
    now=$(xs_window "$ABOUT")
    [ -n "$now" ] && [ "$now" != "$1" ]
}

xs_no_window_id() {
    ! xs_xdo search --onlyvisible --pid "$xs_app_pid" 2>/dev/null | grep -qx "$1"
}

calculator_active() {
    xs_active_is "$box"
}

# Back to one About window over an active calculator after a lost step.
about_recover() {
    local left
    left=$(xs_window "$ABOUT")
    if [ -z "$left" ]; then
        soon "$limit" calculator_active || xs_fail "the calculator did not come back: $(state)"
        xs_xdo key alt+v
        soon "$limit" xs_has_window "$ABOUT" || xs_fail "Alt+V, typed alone, opened no About window: $(state)"
    fi
    about_id=$(xs_window "$ABOUT")
}

about_soak() {
    local i close started lost_escape=0 lost_altf4=0 kind
    step="About opened"
    xs_xdo key alt+v
    soon "$limit" xs_has_window "$ABOUT" || xs_fail "Alt+V opened no About window"
    about_id=$(xs_window "$ABOUT")
    started=$(date +%s%N)
    for ((i = 1; i <= about_cycles; i++)); do
        # Alt+F4 goes to the window manager, Escape to the program.
        if ((i % 2)); then close=Escape; else close=alt+F4; fi
        step="About cycle $i ($close)"
        xs_xdo key --delay "$delay" "$close" alt+v
        if soon "$limit" new_about_up "$about_id"; then
            about_id=$(xs_window "$ABOUT")
            continue
        fi
        if xs_no_window_id "$about_id"; then kind="closed, Alt+V lost"; else kind="did not close"; fi
        lost "About cycle $i, $close then Alt+V: $kind; $(state)"
        if [ "$close" = Escape ]; then lost_escape=$((lost_escape + 1)); else lost_altf4=$((lost_altf4 + 1)); fi
        about_recover
    done
    xs_xdo key Escape
    soon "$limit" xs_no_window "$ABOUT" || xs_fail "Escape left the About window open: $(state)"
    about_summary="About: $about_cycles cycles at --delay $delay in"
    about_summary+=" $(elapsed "$started") s,"
    about_summary+=" lost $((lost_escape + lost_altf4)) (after Escape $lost_escape of $(((about_cycles + 1) / 2)),"
    about_summary+=" after Alt+F4 $lost_altf4 of $((about_cycles / 2)))"
    echo "$about_summary"
    about_lost=$((lost_escape + lost_altf4))
}

# --- switches --------------------------------------------------------------

# Each calculator's tools menu key, and its items' keys to the other two.
declare -A menu_key=([$BOX]=e [$MULTI]=e [$FORMATION]=t)
declare -A item_key=([$BOX]=b [$FORMATION]=f [$MULTI]=m)
shown_base=0

title_is() {
    [ "$(xs_window_name "$box")" = "$1" ]
}

# No menu left open, and the title one of the three: the switch that was
# lost leaves the calculator it was typed in.
switch_recover() {
    local tries=5
    while [ "$(xs_visible_count)" -gt "$shown_base" ] && [ "$tries" -gt 0 ]; do
        xs_xdo key Escape
        soon 1 xs_count_is "$shown_base"
        tries=$((tries - 1))
    done
    xs_count_is "$shown_base" || xs_fail "a menu stayed open after five Escapes: $(state)"
    soon "$limit" calculator_active || xs_fail "the calculator is not active: $(state)"
    current=$(xs_window_name "$box")
    [ -n "${menu_key[$current]:-}" ] || xs_fail "the calculator window is titled \"$current\": $(state)"
}

switch_soak() {
    local i current target others started lost_switches=0
    RANDOM=$seed
    step="switches"
    current=$(xs_window_name "$box")
    shown_base=$(xs_visible_count)
    started=$(date +%s%N)
    for ((i = 1; i <= switches; i++)); do
        case $current in
        "$BOX") others=("$FORMATION" "$MULTI") ;;
        "$FORMATION") others=("$BOX" "$MULTI") ;;
        *) others=("$BOX" "$FORMATION") ;;
        esac
        target=${others[RANDOM % 2]}
        step="switch $i: $current → $target"
        xs_xdo key --delay "$delay" "alt+${menu_key[$current]}" "${item_key[$target]}"
        if soon "$limit" title_is "$target"; then
            current=$target
            continue
        fi
        lost "switch $i, $current → $target (Alt+${menu_key[$current]^^} ${item_key[$target]^^}): $(state)"
        lost_switches=$((lost_switches + 1))
        switch_recover
    done
    switch_summary="switches: $switches at --delay $delay (seed $seed) in"
    switch_summary+=" $(elapsed "$started") s, lost $lost_switches"
    echo "$switch_summary"
    switch_lost=$lost_switches
}

start_on_box
about_lost=0 switch_lost=0
[ "$about_cycles" -gt 0 ] && about_soak
[ "$switches" -gt 0 ] && switch_soak

step="end"
xs_app_running || xs_fail "the program exited with status $(cat "$xs_work/app.rc")"
if [ $((about_lost + switch_lost)) -gt 0 ]; then
    failed=1
    echo "FAIL: $about_lost About cycles and $switch_lost switches lost; list in $lost_log" >&2
    exit 1
fi
echo "e2e soak: no step lost"
