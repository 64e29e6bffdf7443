#!/usr/bin/env bash
# Runs one widget test on a private X display with openbox, where windows
# get a real frame, and ends with the test's own exit status.
# Usage: under_x11.sh TEST-BINARY [ARGUMENTS...]
set -uo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 TEST-BINARY [ARGUMENTS...]" >&2
    exit 2
fi

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-x11.XXXXXX") || exit 1
# shellcheck source=../e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"

xs_fail() {
    echo "FAIL: $*" >&2
    echo "logs kept in $xs_work" >&2
    xs_cleanup
    exit 1
}
trap 'xs_cleanup' EXIT
trap 'xs_fail "interrupted"' INT TERM HUP

xs_need_tools Xvfb openbox xdotool timeout
xs_start_display
xs_start_wm
rc=0
QT_QPA_PLATFORM=xcb timeout 100 "$@" || rc=$?
[ "$rc" -eq 0 ] && rm -rf "$xs_work"
exit "$rc"
