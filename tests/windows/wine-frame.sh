# The frame of a test of the Windows build under Wine: a private work
# folder named after the test, the X session helpers, a failure that
# reports the step, the windows and the program's output, then ends the
# test, and at exit the Wine server of the test's own prefix stopped.
# Sourced by each test with its name, not run.
# shellcheck shell=bash

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-$1.XXXXXX") || exit 1
# shellcheck source=../e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"

failed=0
step="start"
xs_fail() {
    failed=1
    echo "FAIL [$step]: $*" >&2
    xs_report >&2
    exit 1
}
finish() {
    [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k 2>/dev/null
    xs_cleanup
    [ "$failed" -eq 0 ] && rm -rf "$xs_work"
}
trap finish EXIT
trap 'xs_fail "interrupted"' INT TERM HUP
