#!/usr/bin/env bash
# The screen-fit walk (tests/e2e/screen_fit.sh) under Wine, at the scale a
# Windows user sets: the LogPixels of a private prefix. Wine 8 reads it
# from HKCU\Control Panel\Desktop, and from the older
# HKLM\...\Hardware Profiles\Current\Software\Fonts only where the first
# has none; the first is set here.
# Usage: SCREEN_FIT="WxH DPI" screen-fit.sh PATH-TO-MAMEKAZOE (a launcher of the Windows exe)
set -uo pipefail

read -r _ dpi <<<"${SCREEN_FIT:?set SCREEN_FIT to \"WxH DPI\"}"
for tool in wine wineboot wineserver timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool $tool" >&2; exit 1; }
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-wine-dpi.XXXXXX") || exit 1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    timeout 20 wineserver -k 2>/dev/null
    rm -rf "$prefix"
}
trap finish EXIT

timeout 120 wineboot -i >"$prefix.log" 2>&1
timeout 120 wineserver -w
[ -f "$prefix/user.reg" ] || { echo "FAIL: wineboot made no prefix (log: $prefix.log)" >&2; exit 1; }
rm -f "$prefix.log"
# reg can fail while the new prefix's services still start on a loaded
# machine: tried again once they have finished, and its words kept.
set_dpi() {
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$prefix.reg.log" 2>&1
}
set_dpi || { timeout 60 wineserver -w; set_dpi; } || {
    echo "FAIL: could not set LogPixels to $dpi:" >&2
    cat "$prefix.reg.log" >&2
    exit 1
}
rm -f "$prefix.reg.log"
timeout 60 wineserver -w

"$(dirname "${BASH_SOURCE[0]}")/../e2e/screen_fit.sh" "$@"
