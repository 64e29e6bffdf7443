#!/usr/bin/env bash
# Runs a widget test on Qt's windows platform under Wine, on a private Xvfb
# display: real windows, and the fonts through Windows' own font interfaces.
# Usage: windows-platform.sh EMULATOR... PROGRAM [ARGS...] (as ctest runs it)
set -uo pipefail

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-winplatform.XXXXXX") || exit 1
# shellcheck source=../e2e/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"
xs_fail() {
    echo "FAIL: $*" >&2
    exit 1
}
trap 'xs_cleanup; rm -rf "$xs_work"' EXIT
xs_need_tools Xvfb timeout
xs_start_display
export QT_QPA_PLATFORM=windows
"$@"
