#!/usr/bin/env bash
# The Windows installer under Wine, on a private X display with openbox and
# a Wine prefix of its own: a silent install, a start from the installed
# Start-menu shortcut, the box calculation copied through the bet text
# window, and a silent uninstall that leaves no file, shortcut or registry
# entry behind.
# Usage: installer.sh PATH-TO-SETUP.EXE
set -uo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PATH-TO-SETUP.EXE" >&2
    exit 2
fi
setup=$(realpath "$1")

readonly BOX="ボックス"
readonly CLIP="買い目コピペ用ウィンドウ"
readonly KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mamekazoe'

# shellcheck source=wine-frame.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-frame.sh" installer

xs_need_tools Xvfb openbox xdotool xclip wine wineserver wineboot timeout realpath

# The program runs under start.exe here, not as a child of this script:
# windows are found by title alone, on this private display.
xs_window() {
    local pattern
    pattern=$(printf '%s' "$1" | sed -e 's/[][\\.*^$(){}?+|]/\\&/g')
    xs_xdo search --all --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n 1
}
xs_app_running() { true; }

# wine_quiet ARGS...: a Windows program, waited for, its output in the log.
wine_quiet() {
    timeout 120 wine "$@" >>"$xs_work/wine.log" 2>&1
}

step="display"
xs_start_display
xs_start_wm

step="wine prefix"
export WINEPREFIX="$xs_work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_quiet wineboot -i || xs_fail "wineboot could not make a prefix (log: $xs_work/wine.log)"
timeout 120 wineserver -w
drive_c="$WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/mamekazoe"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/まめかぞえ.lnk"

# Every file under the prefix but Wine's own, before and after: what the
# uninstall must take away again.
prefix_files() {
    (cd "$drive_c" && find . -path ./windows -prune -o -path ./users -prune -o -type f -print | LC_ALL=C sort)
}
prefix_files >"$xs_work/files-before.txt"

step="silent install"
wine_quiet "$setup" /S || xs_fail "the installer exited with status $? (log: $xs_work/wine.log)"
timeout 120 wineserver -w
for f in mamekazoe.exe uninstall.exe LICENSE.txt ライセンス.txt qt/LGPL-3.0-only.txt qt/GPL-3.0-only.txt \
         source/mamekazoe-*-source.zip; do
    # shellcheck disable=SC2086
    compgen -G "$install_dir/"$f >/dev/null || xs_fail "the install has no $f"
done
[ -f "$shortcut" ] || xs_fail "no Start-menu shortcut 「まめかぞえ」"
wine_quiet reg query "$KEY" /v UninstallString || xs_fail "no uninstall entry in the registry"

step="start from the shortcut"
# start.exe opens the shortcut as Explorer would, and returns at once.
(cd "$xs_work" && timeout 30 wine start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\まめかぞえ.lnk" \
    >>"$xs_work/wine.log" 2>&1)
box=''
xs_wait_until 30 xs_has_window "$BOX" || xs_fail "no window \"$BOX\" within 30 s of the shortcut"
box=$(xs_window "$BOX")
xs_activate "$box"
# The menus are the same Wine process's windows.
xs_app_pid=$(xs_xdo getwindowpid "$box") || xs_fail "\"$BOX\" names no process"

step="calculate"
xs_pick_closed e w
xs_xdo key Tab 6 Return
xs_wait_until 10 xs_has_window "$CLIP" || xs_fail "no window \"$CLIP\" after the calculation"
clip=$(xs_window "$CLIP")
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "馬連・枠連・ワイド6頭ボックス 各100円" "15点    1,500円")"

step="close"
xs_activate "$box"
xs_xdo key alt+F4
xs_activate "$clip"
xs_xdo key alt+F4
timeout 30 wineserver -w || xs_fail "Wine still ran 30 s after the windows closed"

step="silent uninstall"
# The uninstaller copies itself away to delete its own file; wineserver -w
# waits for that copy too.
wine_quiet "$install_dir/uninstall.exe" /S || xs_fail "the uninstaller exited with status $?"
timeout 120 wineserver -w
[ ! -e "$install_dir" ] || xs_fail "left behind: $(cd "$install_dir" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || xs_fail "the Start-menu shortcut is still there"
if wine_quiet reg query "$KEY"; then
    xs_fail "the uninstall entry is still in the registry"
fi
prefix_files >"$xs_work/files-after.txt"
diff -u "$xs_work/files-before.txt" "$xs_work/files-after.txt" >&2 ||
    xs_fail "the uninstall left files that the install had added"

echo "installer: all steps passed"
