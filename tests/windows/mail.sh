#!/usr/bin/env bash
# The About window's mail link under Wine, in the test run's prefix: the
# address message when nothing can take mailto: (Wine's own handler finding
# no mail program on the host, or no handler registered at all), and the
# registered program started with the URI, from the program's folder, and
# no message, when one can. The association is put back at the end.
# Usage: mail.sh LAUNCHER MAILHANDLER.EXE ADDRESS PROGRAM-FOLDER
#   (LAUNCHER starts the Windows exe, which lives in PROGRAM-FOLDER and
#   shows ADDRESS)
set -uo pipefail

# shellcheck disable=SC2034 # start_on_box waits for it
readonly BOX="ボックス"
readonly ABOUT="バージョン情報"
readonly MESSAGE="Eメール"
readonly KEY='HKCR\mailto'
readonly MAILERS='HKCU\Software\Wine\WineBrowser'

if [ $# -ne 4 ] || [ ! -f "$2" ] || [ ! -d "$4" ]; then
    echo "usage: $0 LAUNCHER MAILHANDLER.EXE ADDRESS PROGRAM-FOLDER" >&2
    exit 2
fi
handler=$(realpath "$2") address=$3 program_folder=$(realpath "$4")
# shellcheck source=../e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh" "$1"
box='' about='' message=''
xs_need_tools Xvfb openbox xdotool xwininfo wine winepath timeout realpath

# On a loaded machine Wine has once failed to start reg at all ("ShellExecuteEx
# failed: Internal error"), with nothing done: then it is run once more.
wine_reg() {
    local out rc
    out=$(timeout 60 wine reg "$@" 2>&1)
    rc=$?
    printf '%s\n' "$out" >>"$xs_work/reg.log"
    if [ "$rc" -ne 0 ] && [[ $out == *"ShellExecuteEx failed"* ]]; then
        timeout 60 wine reg "$@" >>"$xs_work/reg.log" 2>&1
        return
    fi
    return "$rc"
}

saved=0
finish() {
    if [ "$saved" -eq 1 ]; then
        wine_reg delete "$KEY" /f
        wine_reg import "$xs_work/mailto.reg" || echo "mail.sh: could not put $KEY back" >&2
        wine_reg delete "$MAILERS" /v Mailers /f
    fi
    xs_cleanup
    [ "$failed" -eq 0 ] && rm -rf "$xs_work"
}

# The program first: Wine's desktop process, started by the first Wine
# program, keeps that program's display, and reg has none.
start_on_box

step="association"
wine_reg export "$KEY" "$(winepath -w "$xs_work/mailto.reg")" /y ||
    xs_fail "no mailto: association to start from (log: $xs_work/reg.log)"
saved=1

# click_mail: opens the About window and clicks the address in it.
click_mail() {
    local client x y w
    xs_activate "$box"
    xs_xdo key alt+v
    xs_await_window about "$ABOUT"
    client=$(xs_client_of "$about") || xs_fail "\"$ABOUT\" is not on the screen"
    read -r x y w _ <<<"$client"
    # LblMail at 1320, 360 in FraInfo at 120, 1680; the window 4485 twips wide.
    xs_xdo mousemove $((x + 1800 * w / 4485)) $((y + (1680 + 360 + 128) * w / 4485)) click 1 ||
        xs_fail "could not click the address"
}

close_about() {
    xs_activate "$about"
    xs_xdo key alt+F4
    xs_wait_until 5 xs_no_window "$ABOUT" || xs_fail "Alt+F4 did not close \"$ABOUT\""
}

expect_message() {
    xs_await_window message "$MESSAGE"
    xs_has_window "$ABOUT" || xs_fail "\"$ABOUT\" closed when the message came"
    xs_activate "$message"
    xs_xdo key Return
    xs_wait_until 5 xs_no_window "$MESSAGE" || xs_fail "Enter did not close \"$MESSAGE\""
    close_about
}

step="no mail program on the host"
# winebrowser tries these programs in turn, and ends with 1 when none runs.
wine_reg add "$MAILERS" /v Mailers /d mamekazoe-no-such-mailer /f || xs_fail "could not set Wine's mailers"
click_mail
expect_message

step="a mail program takes it"
record=$xs_work/record.txt
wine_reg add "$KEY\\shell\\open\\command" /ve \
    /d "\"$(winepath -w "$handler")\" \"$(winepath -w "$record")\" \"%1\"" /f ||
    xs_fail "could not register the stand-in mail program"
click_mail
xs_wait_until 20 test -s "$record" || xs_fail "the mail program was not started within 20 s"
# Its exit reaches the program after the record is there, and nothing the
# program shows says it has taken it: two seconds for a wrong message to
# come. That can miss a late one on a slow machine, never fail a right run.
if xs_wait_until 2 xs_has_window "$MESSAGE"; then
    xs_fail "\"$MESSAGE\" appeared though the mail program took the address"
fi
[ "$(sed -n 2p "$record")" = "mailto:$address" ] ||
    xs_fail "the mail program was handed \"$(sed -n 2p "$record")\", not \"mailto:$address\""
# Windows paths: the case of a letter does not count.
folder=$(winepath -w "$program_folder")
[ "$(sed -n 1p "$record" | tr '[:upper:]' '[:lower:]')" = "$(printf '%s' "$folder" | tr '[:upper:]' '[:lower:]')" ] ||
    xs_fail "the mail program started in \"$(sed -n 1p "$record")\", not the program's folder \"$folder\""
close_about

step="no program registered for mailto:"
wine_reg delete "$KEY" /f || xs_fail "could not remove the mailto: association"
click_mail
expect_message

step="close"
xs_activate "$box"
xs_xdo key alt+F4
xs_wait_until 10 test -e "$xs_work/app.rc" || xs_fail "the program still ran 10 s after its window closed"

echo "mail: all steps passed"
