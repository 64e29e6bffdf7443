#!/usr/bin/env bash
# Start-up of the release program against a bare Qt window (floor_window):
# exec to first window mapped, and peak RSS at that moment, interleaved
# A B A B on one private Xvfb display without a window manager.
# Builds the release preset first.
# Usage: bench/startup.sh [PAIRS]   (default 60)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-60}

cd "$root" || exit 2
if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null || exit 2
fi
cmake --build --preset release --target mamekazoe floor_window mapwatch >/dev/null || exit 2
bin=$root/build/release/app/mamekazoe
floor=$root/build/release/bench/floor_window
watch=$root/build/release/bench/mapwatch

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-startup.XXXXXX") || exit 1
xs_fail() {
    echo "startup.sh: $*" >&2
    exit 1
}
# shellcheck source=../tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
trap 'xs_cleanup; rm -rf "$xs_work"' EXIT
xs_need_tools Xvfb fc-list
xs_start_display
export QT_QPA_PLATFORM=xcb

# The floor asks for the Japanese font the program would end up with.
family=
for f in IPAPGothic "Noto Sans CJK JP" "VL PGothic" IPAGothic; do
    if [ -n "$(fc-list "$f" family)" ]; then
        family=$f
        break
    fi
done
[ -n "$family" ] || xs_fail "no Japanese gothic font installed"

size=$("$watch" --geometry -- "$bin") || xs_fail "could not read the box window's size"
echo "box window ${size}; floor font \"$family\""
echo "A = mamekazoe, B = floor_window"
"$watch" "$pairs" 5 -- "$bin" -- "$floor" "${size%x*}" "${size#*x}" "$family"
