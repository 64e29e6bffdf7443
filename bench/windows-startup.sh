#!/usr/bin/env bash
# Start-up of the Windows exe against floor_window.exe, the one-label floor
# built with the same static Qt, both under Wine: exec to the first window
# mapped, and peak RSS then, interleaved A B A B on a private Xvfb display
# without a window manager (bench/mapwatch, as bench/startup.sh does on
# Linux). Then the program's start-up taken apart, and the floor's
# (startup_steps.exe, the median of each step over RUNS runs).
# The Wine prefix is kept in build/windows-bench-wine (made once, its fonts
# mapped to IPA P Gothic as in the test prefix); its wineserver stays up for
# the whole run, as Windows' own services do, so neither side pays its start.
# Needs build/windows (./scripts/windows); builds the two bench programs
# there, and mapwatch in the release preset.
# Usage: bench/windows-startup.sh [PAIRS [RUNS]]   (default 30 and 15)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-30}
runs=${2:-15}
build=$root/build/windows

cd "$root" || exit 2
[ -f "$build/CMakeCache.txt" ] || { echo "windows-startup.sh: no $build; run ./scripts/windows first" >&2; exit 2; }
cmake -DMAMEKAZOE_BENCHMARKS=ON "$build" >/dev/null || exit 2
cmake --build "$build" --target mamekazoe floor_window startup_steps >/dev/null || exit 2
if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null || exit 2
fi
cmake --build --preset release --target mapwatch >/dev/null || exit 2
exe=$build/mamekazoe.exe
floor=$build/floor_window.exe
steps=$build/startup_steps.exe
watch=$root/build/release/bench/mapwatch

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-winstartup.XXXXXX") || exit 1
xs_fail() {
    echo "windows-startup.sh: $*" >&2
    exit 1
}
# shellcheck source=../tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
finish() {
    timeout 20 wineserver -k 2>/dev/null
    xs_cleanup
    rm -rf "$xs_work"
}
trap finish EXIT
xs_need_tools Xvfb wine wineserver wineboot
xs_start_display

export WINEPREFIX=$root/build/windows-bench-wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    for font in "MS UI Gothic" "ＭＳ Ｐゴシック" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d IPAPGothic /f >/dev/null 2>&1
    done
    wineserver -w
fi
wineserver -p
export QT_QPA_PLATFORM=windows

size=$("$watch" --geometry -- wine "$exe") || xs_fail "could not read the box window's size"
# The floor asks for the family the program's windows end up with.
family=$(wine "$steps" --font 2>/dev/null | tr -d '\r' | tail -n 1)
[ -n "$family" ] || xs_fail "startup_steps.exe named no font"
echo "box window ${size}; floor font \"$family\""
echo "A = mamekazoe.exe, B = floor_window.exe"
"$watch" "$pairs" 3 -- wine "$exe" -- wine "$floor" "${size%x*}" "${size#*x}" "$family"

# Median of each column of $2 (one run a line), named by the lines of $1.
median_table() {
    awk -F'\t' '
        NR == FNR { name[FNR] = $0; n = FNR; next }
        { for (i = 1; i <= n; i++) v[i, FNR] = $i; rows = FNR }
        END {
            for (i = 1; i <= n; i++) {
                m = 0
                for (r = 1; r <= rows; r++) a[++m] = v[i, r] + 0
                # insertion sort: a few dozen values
                for (x = 2; x <= m; x++) { t = a[x]; y = x - 1; while (y > 0 && a[y] > t) { a[y + 1] = a[y]; y-- } a[y + 1] = t }
                med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
                printf "  %-22s %8.2f\n", name[i], med
            }
        }' "$1" "$2"
}

# One run of startup_steps.exe with the given options: its last line.
steps_run() {
    wine "$steps" "$@" 2>/dev/null | tr -d '\r' | tail -n 1
}

echo
echo "the program's start-up by step, then two costs it no longer pays; median of $runs runs (ms):"
for _ in $(seq "$runs"); do
    steps_run
done >"$xs_work/steps.txt"
steps_run --header | tr '\t' '\n' | sed '/^$/d' >"$xs_work/names.txt"
median_table "$xs_work/names.txt" "$xs_work/steps.txt"

echo
echo "the floor's start-up by step, median of $runs runs (ms):"
for _ in $(seq "$runs"); do
    steps_run --floor "$family"
done >"$xs_work/floor.txt"
steps_run --floor --header | tr '\t' '\n' | sed '/^$/d' >"$xs_work/floor-names.txt"
median_table "$xs_work/floor-names.txt" "$xs_work/floor.txt"
