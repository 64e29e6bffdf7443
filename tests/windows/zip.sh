#!/usr/bin/env bash
# The portable zip under Wine, on a private X display with openbox and a
# Wine prefix of its own: its names as Windows reads them, unpacked into a
# folder, the program started from there, the box calculation copied
# through the bet text window, and nothing written anywhere: not in the
# prefix's files, not in its registry, not in the folder itself.
# Usage: zip.sh PATH-TO-WINDOWS.ZIP
set -uo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PATH-TO-WINDOWS.ZIP" >&2
    exit 2
fi
zip=$(realpath "$1")

readonly BOX="ボックス"
readonly CLIP="買い目コピペ用ウィンドウ"

# shellcheck source=wine-frame.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-frame.sh" zip

xs_need_tools Xvfb openbox xdotool xclip wine wineserver wineboot winepath iconv python3 timeout realpath

step="zip contents"
# Windows reads a name as UTF-8 only with the zip's flag for it (bit 11);
# without it ライセンス.txt would unpack under a garbled name. Python's
# zipfile reads names the same way.
python3 - "$zip" >"$xs_work/names.txt" 2>&1 <<'EOF' || xs_fail "$zip: $(cat "$xs_work/names.txt")"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for entry in z.infolist():
        if not entry.filename.isascii() and not entry.flag_bits & 0x800:
            sys.exit(f"{entry.filename!r} is not marked as UTF-8")
        print(entry.filename)
EOF
for f in mamekazoe/mamekazoe.exe mamekazoe/LICENSE.txt mamekazoe/ライセンス.txt mamekazoe/qt/LGPL-3.0-only.txt \
         mamekazoe/runtime/mingw-w64.txt mamekazoe/runtime/gcc.txt mamekazoe/runtime/GPL-3.txt; do
    grep -qxF "$f" "$xs_work/names.txt" || xs_fail "the zip has no $f (it has: $(tr '\n' ' ' <"$xs_work/names.txt"))"
done
grep -q '^mamekazoe/source/mamekazoe-.*-source\.zip$' "$xs_work/names.txt" || xs_fail "the zip has no source zip"
# Only the one folder: unpacked anywhere, nothing lands beside it.
if grep -qv '^mamekazoe/' "$xs_work/names.txt"; then
    xs_fail "the zip has entries outside mamekazoe/: $(grep -v '^mamekazoe/' "$xs_work/names.txt" | tr '\n' ' ')"
fi

step="display"
xs_start_display
xs_start_wm openbox

step="wine prefix"
export WINEPREFIX="$xs_work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 120 wineboot -i >>"$xs_work/wine.log" 2>&1 || xs_fail "wineboot could not make a prefix (log: $xs_work/wine.log)"
timeout 120 wineserver -w
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/mamekazoe"

step="unpack"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$drive_c" ||
    xs_fail "could not unpack $zip"
[ -f "$folder/mamekazoe.exe" ] || xs_fail "no mamekazoe.exe in the unpacked folder"

# The prefix's files with their sizes and times, the folder's too, and the
# registry as reg exports it. Wine's own writes at each start are left
# out: the .reg files it keeps the registry in (compared through reg
# instead), its device links in dosdevices/, and what its desktop process
# registers for the display it finds (a new video device key, its date;
# Wine 10 exports it under ControlSet001 too) and the clock of each
# processor, which Wine 9 reads anew (~MHz).
snapshot() {
    (cd "$WINEPREFIX" && find . \( -path ./drive_c/mamekazoe -o -path ./dosdevices \) -prune -o \
        \( -type f -o -type l \) ! -name '*.reg' -printf '%p %s %T@\n' | LC_ALL=C sort) >"$xs_work/$1-files.txt"
    (cd "$folder" && find . -printf '%p %s %T@\n' | LC_ALL=C sort) >"$xs_work/$1-folder.txt"
    local hive
    for hive in HKCU HKLM; do
        timeout 60 wine reg export "$hive" "$(winepath -w "$xs_work/$1-$hive.export")" /y \
            >>"$xs_work/wine.log" 2>&1 || xs_fail "reg could not export $hive"
        iconv -f UTF-16 -t UTF-8 "$xs_work/$1-$hive.export" | tr -d '\r' | awk '
            /^\[/ { skip = $0 ~ /^\[HKEY_LOCAL_MACHINE\\System\\(CurrentControlSet|ControlSet[0-9]+)\\Control\\Video\\/ }
            !skip && !/^"DriverDateData"=/ && !/^"~MHz"=/' >"$xs_work/$1-$hive.reg"
    done
    timeout 60 wineserver -w
}
snapshot before

step="start"
xs_start_app wine "C:\\mamekazoe\\mamekazoe.exe"
box=''
xs_wait_until 30 xs_has_window "$BOX" || xs_fail "no window \"$BOX\" within 30 s of the start"
box=$(xs_window "$BOX")
xs_activate "$box"

step="calculate"
pick_item() {
    local shown
    shown=$(xs_visible_count)
    xs_xdo key "alt+$1"
    xs_wait_until 5 xs_count_above "$shown" || xs_fail "Alt+${1^^} opened no menu"
    xs_xdo key "$2"
    xs_wait_until 5 xs_count_is "$shown" || xs_fail "${2^^} did not close the menu"
}
pick_item e w
xs_xdo key Tab 6 Return
xs_wait_until 10 xs_has_window "$CLIP" || xs_fail "no window \"$CLIP\" after the calculation"
clip=$(xs_window "$CLIP")
xs_copy_expect "$clip" "$(printf '%s\n\n%s' "馬連・枠連・ワイド6頭ボックス 各100円" "15点    1,500円")"

step="close"
xs_activate "$box"
xs_xdo key alt+F4
xs_wait_until 5 xs_no_window "$BOX" || xs_fail "Alt+F4 did not close \"$BOX\""
xs_activate "$clip"
xs_xdo key alt+F4
xs_wait_until 10 test -e "$xs_work/app.rc" || xs_fail "the program still ran 10 s after its windows closed"
timeout 30 wineserver -w || xs_fail "Wine still ran 30 s after the program ended"

step="nothing written"
snapshot after
for part in files folder HKCU HKLM; do
    ext=txt
    case $part in HK*) ext=reg ;; esac
    diff -u "$xs_work/before-$part.$ext" "$xs_work/after-$part.$ext" >"$xs_work/$part.diff" ||
        xs_fail "the run changed the prefix's $part: $(head -c 2000 "$xs_work/$part.diff")"
done

echo "zip: all steps passed"
