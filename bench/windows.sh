#!/usr/bin/env bash
# Opening the About window, the bet text window and each calculator switch,
# against a bare Qt program opening a second window from its menu, on a
# private Xvfb display without a window manager. Builds the release preset first.
# Usage: bench/windows.sh [ROUNDS [OPENINGS]]   (default 8 processes of each kind, 40 openings each)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 2
if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null || exit 2
fi
cmake --build --preset release --target window_bench floor_calculators >/dev/null || exit 2

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-windows.XXXXXX") || exit 1
xs_fail() {
    echo "windows.sh: $*" >&2
    exit 1
}
# shellcheck source=../tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
trap 'xs_cleanup; rm -rf "$xs_work"' EXIT
xs_need_tools Xvfb
xs_start_display
export QT_QPA_PLATFORM=xcb
"$root/build/release/bench/window_bench" "${1:-8}" "${2:-40}"
