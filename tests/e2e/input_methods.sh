#!/usr/bin/env bash
# Types with a real input method switched on, fcitx5 with Mozc and then
# ibus with Mozc (Qt's own ibus plugin), into every field of the three
# calculators on a private X display: digits arrive as a full-width
# composition that the first Enter commits. Checks the plain paths (Enter to
# commit, Enter to calculate, 計算！ with a composition open, the bet text
# with full-width digits) and that nothing typed lands in the next field,
# an over-long commit keeps what fits, and Esc gives the text back.
# Usage: input_methods.sh PATH-TO-MAMEKAZOE
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly IM_USER=mkuser
self=$(realpath "${BASH_SOURCE[0]}")
here=$(dirname "$self")

# mozc_server ends at once, without a word, when run as root (and fcitx5
# then hangs): as root, run everything as an unprivileged user, from a copy
# of the program and of these scripts that it can read.
if [ "$(id -u)" = 0 ]; then
    if [ $# -ne 1 ] || [ ! -x "$1" ]; then
        echo "usage: $0 PATH-TO-MAMEKAZOE (an executable file)" >&2
        exit 2
    fi
    id "$IM_USER" >/dev/null 2>&1 || useradd -m "$IM_USER" || { echo "FAIL: cannot create user $IM_USER" >&2; exit 1; }
    copy=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-im.XXXXXX") || exit 1
    if ! { cp "$1" "$copy/mamekazoe" && cp "$here/input_methods.sh" "$here/harness.sh" "$here/xsession.sh" "$here/waits.sh" "$copy/" &&
        chown -R "$IM_USER" "$copy" && chmod 755 "$copy"; }; then
        rm -rf "$copy"
        exit 1
    fi
    runuser -u "$IM_USER" -- env TMPDIR="$copy" PATH="$PATH" bash "$copy/input_methods.sh" "$copy/mamekazoe"
    rc=$?
    # Failed runs keep their logs, under $copy: say where.
    [ "$rc" -eq 0 ] && rm -rf "$copy"
    exit "$rc"
fi

# One D-Bus session for each input method, each bounded.
if [ -z "${MK_IM:-}" ]; then
    rc=0
    for im in fcitx ibus; do
        MK_IM=$im timeout -k 5 80 dbus-run-session -- bash "$self" "$@" || {
            echo "FAIL: the $im run ended with status $?" >&2
            rc=1
        }
    done
    exit "$rc"
fi

bus=${DBUS_SESSION_BUS_ADDRESS:?no session bus}
# shellcheck source=harness.sh
source "$here/harness.sh" "$@"
xs_need_tools Xvfb openbox xdotool xclip timeout realpath dbus-send dbus-monitor

box='' multi='' formation='' clip=''
im_pid='' monitor_pid=''

# What the input method started (fcitx5, ibus-daemon and their engines,
# mozc_server) has left this script's process group: found by the private
# runtime directory in its environment.
im_cleanup() {
    local pid
    xs_stop_pid "$monitor_pid"
    [ "$MK_IM" = ibus ] && timeout 5 ibus exit >/dev/null 2>&1
    xs_stop_pid "$im_pid"
    for pid in $(pgrep -u "$(id -u)"); do
        [ "$pid" != $$ ] && grep -qsz "^XDG_RUNTIME_DIR=$xs_work/runtime\$" "/proc/$pid/environ" &&
            xs_stop_pid "$pid"
    done
}
trap 'im_cleanup; finish' EXIT

bus_has() {
    timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

# "ibus engine NAME" fails even when it sets the engine: ask again.
ibus_on_mozc() {
    timeout 5 ibus engine mozc-jp >/dev/null 2>&1
    [ "$(timeout 5 ibus engine 2>/dev/null)" = mozc-jp ]
}

start_input_method() {
    export HOME="$xs_work/home"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/fcitx5" "$XDG_CONFIG_HOME/mozc"
    if [ "$MK_IM" = fcitx ]; then
        # Mozc the only input method, on from the start.
        printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' \
            '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=mozc' 'Layout=' '' \
            '[GroupOrder]' '0=Default' >"$XDG_CONFIG_HOME/fcitx5/profile"
        printf '%s\n' '[Behavior]' 'ActiveByDefault=True' 'ShareInputState=All' >"$XDG_CONFIG_HOME/fcitx5/config"
        fcitx5 --disable=wayland,waylandim,notificationitem >"$xs_work/im.log" 2>&1 &
        im_pid=$!
        xs_wait_until 20 bus_has org.fcitx.Fcitx5 || xs_fail "fcitx5 did not come up within 20 s (log: $xs_work/im.log)"
        export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx
    else
        # ibus-mozc starts in direct input unless told otherwise.
        printf '%s\n' 'engines {' '  name : "mozc-jp"' '  longname : "Mozc"' '  layout : "default"' \
            '  layout_variant : ""' '  layout_option : ""' '  rank : 80' '}' 'active_on_launch: True' \
            >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto"
        ibus-daemon --daemonize --replace --panel=disable >>"$xs_work/im.log" 2>&1 ||
            xs_fail "ibus-daemon did not start (log: $xs_work/im.log)"
        xs_wait_until 20 ibus_on_mozc || xs_fail "ibus did not take the Mozc engine within 20 s"
        export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
    fi
}

# What the input method and the program tell each other, read off the
# input method's bus (fcitx5's is the session's, ibus has its own): one
# line per message, "preedit:TEXT" for the composition shown (empty once
# it has closed), "commit:TEXT", and "reset" once the input method has
# answered the program's reset or focus out (Qt's ibus plugin commits the
# composition itself, then resets).
watch_input_method() {
    if [ "$MK_IM" = fcitx ]; then
        dbus-monitor --session "interface='org.fcitx.Fcitx.InputContext1'" "type='method_return'" \
            >"$xs_work/im-bus.log" 2>&1 &
    else
        dbus-monitor --address "$(timeout 5 ibus address)" "interface='org.freedesktop.IBus.InputContext'" \
            "type='method_return'" >"$xs_work/im-bus.log" 2>&1 &
    fi
    monitor_pid=$!
    xs_wait_until 10 test -s "$xs_work/im-bus.log" || xs_fail "dbus-monitor did not start"
}

im_events() {
    awk '
        function flush() { if (kind != "") print kind ":" text; kind = "" }
        /^method call .*member=(Reset|FocusOut)$/ && match($0, / serial=[0-9]+/) {
            flush(); resets[substr($0, RSTART + 8, RLENGTH - 8)] = 1; next
        }
        /^method return / && match($0, / reply_serial=[0-9]+/) {
            flush(); id = substr($0, RSTART + 14, RLENGTH - 14)
            if (id in resets) { delete resets[id]; print "reset" }
            next
        }
        /^(signal|method call|method return|error) / {
            flush(); text = ""; hidden = 0
            if ($0 ~ /member=(UpdateFormattedPreedit|UpdatePreeditText|UpdatePreeditTextWithMode)$/) kind = "preedit"
            else if ($0 ~ /member=(CommitString|CommitText)$/) kind = "commit"
            else if ($0 ~ /member=HidePreeditText$/) { kind = "preedit"; hidden = 1 }
            next
        }
        kind != "" && !hidden && /^ *string "/ {
            s = $0; sub(/^ *string "/, "", s); sub(/"$/, "", s)
            if (s !~ /^IBus(Text|AttrList|Attribute)$/) text = text s
        }
        END { flush() }' "$xs_work/im-bus.log"
}

im_event_count() { im_events | grep -c -x -F -- "$1"; }
im_event_count_above() { [ "$(im_event_count "$1")" -gt "$2" ]; }

# composing: the input method shows a composition now (not committed since).
composing() {
    local last
    last=$(im_events | tail -n 1)
    [ "${last#preedit:}" != "$last" ] && [ "$last" != "preedit:" ]
}

# Digits one by one, as a person types them: each once the input method
# shows the composition of the ones before.
type_digits() {
    local digits=$1 shown='' digit before
    while [ -n "$digits" ]; do
        digit=${digits:0:1} digits=${digits:1}
        shown+=$(printf '%s' "$digit" | sed 'y/0123456789/０１２３４５６７８９/')
        before=$(im_event_count "preedit:$shown")
        xs_xdo key "$digit"
        xs_wait_until 10 im_event_count_above "preedit:$shown" "$before" ||
            xs_fail "the input method did not compose \"$shown\""
    done
}

clipboard_holds() {
    timeout 5 xclip -selection clipboard -o -t UTF8_STRING >"$xs_work/clipboard.txt" 2>/dev/null &&
        [ "$(cat "$xs_work/clipboard.txt")" = "$1" ]
}

# copied_is TEXT: the focused field's text, copied now (Ctrl+A, Ctrl+C), is
# TEXT. Copied again at each look, as the input method may commit late.
copied_is() {
    : | timeout 5 xclip -selection clipboard -i 2>/dev/null
    xs_xdo key ctrl+a ctrl+c
    xs_wait_until 1 clipboard_holds "$1"
}

# field_is TEXT: the focused field holds TEXT.
field_is() {
    xs_wait_until 5 copied_is "$1" ||
        xs_fail "expected the field to hold \"$1\", saw \"$(cat "$xs_work/clipboard.txt")\""
}

# click WINDOW-ID TX TY CW CH: a click into a field, in design twips. With
# a composition open, the next keys wait until the input method has closed
# it (shown empty, or committed), so a stray commit arrives before them.
closed_since() {
    im_events | tail -n +$(($1 + 1)) | grep -q -x -e 'preedit:' -e 'commit:.*' -e reset
}
click() {
    local open=0 seen
    composing && open=1
    seen=$(im_events | wc -l)
    xs_click_twips "$@"
    if [ "$open" -eq 1 ]; then
        xs_wait_until 10 closed_since "$seen" || xs_fail "the composition stayed open after a click into another field"
    fi
}

# A click into the field that has the focus already places the cursor:
# select its text as a person would before typing over it.
select_all() {
    xs_xdo key ctrl+a
}

# bet_text_is CALCULATOR-ID TEXT: the bet text window holds TEXT; then back
# to the calculator. The window manager has been seen to hand the keys back
# to the calculator just after the click that activates the bet text
# window: the copy is tried again then, and only a wrong text fails.
bet_text_is() {
    local tries=3
    xs_await_window clip "$CLIP"
    printf '%s' "$2" >"$xs_work/expected.txt"
    while [ "$tries" -gt 0 ]; do
        : | timeout 5 xclip -selection clipboard -i 2>/dev/null
        xs_activate "$clip"
        xs_xdo mousemove --window "$clip" 20 20 click 1
        xs_wait_until 3 xs_active_is "$clip" && xs_xdo key ctrl+a ctrl+c &&
            xs_wait_until 3 xs_clipboard_is "$xs_work/expected.txt" && break
        tries=$((tries - 1))
    done
    if [ "$tries" -eq 0 ]; then
        # The checks and the report of the bet text window's own helper.
        xs_copy_expect "$clip" "$2"
    fi
    xs_activate "$1"
    xs_wait_until 5 xs_active_is "$1" || xs_fail "\"$(xs_window_name "$1")\" did not get the keyboard back"
}

box_left() { click "$box" 2527 375 3915 2625; }
box_amount() { click "$box" 3127 855 3915 2625; }
box_calc() { xs_click_twips "$box" 2947 1687 3915 2625; }
multi_others() { click "$multi" 1387 1215 4215 2640; }
multi_amount() { click "$multi" "${XS_MULTI_AMOUNT[@]}"; }
formation_size() { click "$formation" 547 1215 3345 7425; }
formation_amount() { click "$formation" "${XS_FORMATION_AMOUNT[@]}"; }

# Typed plainly: until the input method is on, 8 comes as itself.
im_is_on() {
    xs_xdo key ctrl+a 8
    xs_xdo key Return
    xs_wait_until 3 copied_is "８"
}

step="display"
xs_start_display
export DBUS_SESSION_BUS_ADDRESS="$bus"
xs_start_wm
step="$MK_IM start-up"
start_input_method
watch_input_method
xs_start_app "$bin"
xs_await_window box "$BOX"
xs_wait_until 5 xs_active_is "$box" || xs_fail "expected \"$BOX\" active at start, saw \"$(xs_active_name)\""

step="$MK_IM: bet text on"
pick e w

# The input method may take a moment to answer its first keys.
step="$MK_IM: box, the first digit composed"
xs_xdo key Tab
tries=10
until im_is_on; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || xs_fail "the input method never composed a digit (saw \"$(cat "$xs_work/clipboard.txt")\")"
done

step="$MK_IM: box, Enter to calculate"
xs_xdo key Return
bet_text_is "$box" "$(printf '%s\n\n%s' "馬連・枠連・ワイド８頭ボックス 各100円" "28点    2,800円")"

step="$MK_IM: box, composing in the horse count, a click on the amount"
box_left
select_all
type_digits 7
box_amount
type_digits 300
xs_xdo key Return
field_is "３００"
xs_xdo key Return
bet_text_is "$box" "$(printf '%s\n\n%s' "馬連・枠連・ワイド７頭ボックス 各３００円" "21点    6,300円")"

step="$MK_IM: box, six digits into the amount"
box_amount
type_digits 123456
xs_xdo key Return
field_is "１２３４５"

step="$MK_IM: box, Esc in the horse count"
box_left
type_digits 5
xs_xdo key Escape
field_is "７"
box_amount
xs_xdo key Return
bet_text_is "$box" "$(printf '%s\n\n%s' "馬連・枠連・ワイド７頭ボックス 各１２３４５円" "21点    259,245円")"

step="$MK_IM: box, 計算！ with a composition open"
box_left
select_all
type_digits 8
box_calc
bet_text_is "$box" "$(printf '%s\n\n%s' "馬連・枠連・ワイド８頭ボックス 各１２３４５円" "28点    345,660円")"

step="$MK_IM: box → multi"
pick e m
xs_await_window multi "$MULTI"
xs_wait_until 5 xs_active_is "$multi" || xs_fail "expected \"$MULTI\" active, saw \"$(xs_active_name)\""

step="$MK_IM: multi, three digits into the others"
multi_others
select_all
type_digits 123
xs_xdo key Return
field_is "１２"

step="$MK_IM: multi, composing in the others, a click on the amount"
multi_others
select_all
type_digits 17
multi_amount
type_digits 200
xs_xdo key Return
field_is "２００"
multi_others
field_is "１７"

step="$MK_IM: multi → formation"
pick e f
xs_await_window formation "$FORMATION"
xs_wait_until 5 xs_active_is "$formation" || xs_fail "expected \"$FORMATION\" active, saw \"$(xs_active_name)\""

step="$MK_IM: formation, composing in the amount, a click on 頭立て"
formation_amount
select_all
type_digits 300
formation_size
type_digits 16
xs_xdo key Return
field_is "１６"
formation_amount
field_is "３００"

step="$MK_IM: formation, six digits into the amount, then Esc"
type_digits 999999
xs_xdo key Return
field_is "９９９９９"
type_digits 5
xs_xdo key Escape
field_is "９９９９９"

step="$MK_IM: still running"
xs_app_running || xs_fail "the program ended with status $(cat "$xs_work/app.rc")"
echo "e2e input_methods ($MK_IM): all steps passed"
