#!/usr/bin/env bash
# The installer and the uninstaller while the installed program runs, under
# Wine on a private X display with openbox and a prefix of its own: each
# asks for the program to be closed before touching a file, rather than
# failing on the open exe half-way; silent, each gives up with status 2 and
# leaves the install as it was. Asked interactively, 「キャンセル」 ends
# the installer with 2, and 「再試行」 once the program has ended goes on
# to the installer's first page. The uninstall entry's size and publisher
# are checked on the way.
# Usage: inuse.sh PATH-TO-SETUP.EXE PUBLISHER
set -uo pipefail

if [ $# -ne 2 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PATH-TO-SETUP.EXE PUBLISHER" >&2
    exit 2
fi
setup=$(realpath "$1")
publisher=$2

readonly BOX="ボックス"
readonly KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mamekazoe'
readonly CAPTION="^まめかぞえ .* セットアップ\$"

# shellcheck source=wine-frame.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-frame.sh" inuse

xs_need_tools Xvfb openbox xdotool xwininfo wine wineserver wineboot winepath iconv pgrep timeout realpath sha256sum

wine_quiet() {
    timeout 120 wine "$@" >>"$xs_work/wine.log" 2>&1
}

# The installer's window, by its caption (the message box has the same).
setup_window() {
    xs_xdo search --all --onlyvisible --name "$CAPTION" 2>/dev/null | head -n 1
}
has_setup_window() {
    [ -n "$(setup_window)" ]
}

box=''
step="display"
xs_start_display
xs_start_wm openbox

step="install"
export WINEPREFIX="$xs_work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_quiet wineboot -i || xs_fail "wineboot could not make a prefix (log: $xs_work/wine.log)"
timeout 120 wineserver -w
install_dir="$WINEPREFIX/drive_c/Program Files/mamekazoe"
wine_quiet "$setup" /S || xs_fail "the installer exited with status $?"
timeout 120 wineserver -w
[ -f "$install_dir/mamekazoe.exe" ] || xs_fail "the install has no mamekazoe.exe"

step="uninstall entry"
# Exported rather than queried: reg's console output loses the Japanese.
timeout 60 wine reg export "$KEY" "$(winepath -w "$xs_work/entry.reg")" /y >>"$xs_work/wine.log" 2>&1 ||
    xs_fail "no uninstall entry"
iconv -f UTF-16 -t UTF-8 "$xs_work/entry.reg" | tr -d '\r' >"$xs_work/entry.txt" || xs_fail "could not read the entry"
grep -qxF "\"Publisher\"=\"$publisher\"" "$xs_work/entry.txt" ||
    xs_fail "Publisher is not \"$publisher\": $(grep Publisher "$xs_work/entry.txt")"
# EstimatedSize is in KiB: the installed files.
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-fA-F]*\)$/\1/p' "$xs_work/entry.txt")
[ -n "$size" ] || xs_fail "no EstimatedSize in the uninstall entry"
size=$((16#$size))
on_disk=$(find "$install_dir" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d", s / 1024 }')
if [ "$size" -lt $((on_disk - 4)) ] || [ "$size" -gt $((on_disk + 4)) ]; then
    xs_fail "EstimatedSize is $size KiB for $on_disk KiB of files"
fi

step="program running"
xs_start_app wine "C:\\Program Files\\mamekazoe\\mamekazoe.exe"
xs_await_window box "$BOX"
sha256sum "$install_dir/mamekazoe.exe" >"$xs_work/exe.sha"

step="silent install over it"
wine_quiet "$setup" /S
rc=$?
[ "$rc" -eq 2 ] || xs_fail "the installer ran over the running program with status $rc, expected 2"
sha256sum -c --quiet "$xs_work/exe.sha" || xs_fail "the running program's file was changed"

# The uninstaller runs from a copy of itself in the temporary folder, and
# its first process returns at once: waited for by the copy's name.
uninstaller_gone() {
    ! pgrep -f 'nsu[^\\]*\.tmp' >/dev/null
}

step="silent uninstall under it"
wine_quiet "$install_dir/uninstall.exe" /S
xs_wait_until 60 uninstaller_gone || xs_fail "the uninstaller still ran after 60 s"
if [ ! -f "$install_dir/mamekazoe.exe" ] || [ ! -f "$install_dir/ライセンス.txt" ]; then
    xs_fail "the uninstaller took files away while the program ran"
fi
sha256sum -c --quiet "$xs_work/exe.sha" || xs_fail "the running program's file was changed"
timeout 60 wine reg query "$KEY" >/dev/null 2>&1 || xs_fail "the uninstaller took the uninstall entry away"

step="uninstall asked, cancelled"
(timeout 120 wine "$install_dir/uninstall.exe" >>"$xs_work/wine.log" 2>&1 &)
uninstall_window() {
    xs_xdo search --all --onlyvisible --name "^まめかぞえ アンインストール" 2>/dev/null | head -n 1
}
has_uninstall_window() {
    [ -n "$(uninstall_window)" ]
}
xs_wait_until 30 has_uninstall_window || xs_fail "the uninstaller showed nothing within 30 s"
question=$(uninstall_window)
read -r _ _ qw qh <<<"$(xs_client_of "$question")"
# The question is a message box, before the uninstaller's own page.
[ "$qh" -lt 250 ] || xs_fail "the uninstaller showed a ${qw}x${qh} window, not the question"
xs_activate "$question"
xs_xdo key Escape
xs_wait_until 30 uninstaller_gone || xs_fail "the uninstaller still ran 30 s after 「キャンセル」"
[ -f "$install_dir/mamekazoe.exe" ] || xs_fail "the uninstaller took mamekazoe.exe away"

# The installer with its pages, in the background; its status lands in
# setup.rc. Its first window is the question, before any page.
start_setup() {
    rm -f "$xs_work/setup.rc"
    (timeout 120 wine "$setup" >>"$xs_work/wine.log" 2>&1; echo $? >"$xs_work/setup.rc") &
}

step="asked, cancelled"
start_setup
xs_wait_until 30 has_setup_window || xs_fail "the installer showed nothing within 30 s"
question=$(setup_window)
read -r _ _ qw qh <<<"$(xs_client_of "$question")"
# A message box, not the welcome page, which is some 580x390.
[ "$qh" -lt 250 ] || xs_fail "the installer showed a ${qw}x${qh} window, not the question"
xs_activate "$question"
xs_xdo key Escape
xs_wait_until 20 test -s "$xs_work/setup.rc" || xs_fail "the installer still ran 20 s after 「キャンセル」"
[ "$(cat "$xs_work/setup.rc")" = 2 ] ||
    xs_fail "the installer ended with $(cat "$xs_work/setup.rc") after 「キャンセル」, expected 2"
sha256sum -c --quiet "$xs_work/exe.sha" || xs_fail "the running program's file was changed"

step="asked, retried"
start_setup
xs_wait_until 30 has_setup_window || xs_fail "the installer showed nothing within 30 s"
question=$(setup_window)
# Still running: asked again, in a new box.
asked_again() {
    local id
    id=$(setup_window)
    [ -n "$id" ] && [ "$id" != "$question" ]
}
xs_activate "$question"
xs_xdo key Return
xs_wait_until 10 asked_again || xs_fail "「再試行」 with the program still running did not ask again"
xs_activate "$box"
xs_xdo key alt+F4
xs_wait_until 10 test -e "$xs_work/app.rc" || xs_fail "the program still ran 10 s after Alt+F4"
question=$(setup_window)
xs_activate "$question"
xs_xdo key Return
# The welcome page: a window of the installer's size, not the question's.
bigger_setup_window() {
    local id w h
    id=$(setup_window)
    [ -n "$id" ] || return 1
    read -r _ _ w h <<<"$(xs_client_of "$id")"
    [ "$h" -gt $((qh + 100)) ] && [ "$w" -gt "$qw" ]
}
xs_wait_until 20 bigger_setup_window ||
    xs_fail "「再試行」 after the program ended did not go on to the installer's pages"

echo "inuse: all steps passed"
