# The frame of an end-to-end test: the program's path from the command
# line, a private work directory, the X session helpers, and a failure that
# reports the step, the windows and the program's output, then ends the
# test. Sourced by each test with its arguments, not run.
# shellcheck shell=bash

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH-TO-MAMEKAZOE (an executable file)" >&2
    exit 2
fi
bin=$(realpath "$1")

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-e2e.XXXXXX") || exit 1
# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

failed=0
step="start"

xs_fail() {
    failed=1
    echo "FAIL [$step]: $*" >&2
    xs_report >&2
    exit 1
}

finish() {
    xs_cleanup
    [ "$failed" -eq 0 ] && rm -rf "$xs_work"
}
trap finish EXIT
trap 'xs_fail "interrupted"' INT TERM HUP
