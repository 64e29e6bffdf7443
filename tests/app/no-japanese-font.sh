#!/usr/bin/env bash
# The program started with no Japanese font: it says on stderr which package
# to install, in ASCII, and goes on running.
# Usage: no-japanese-font.sh PATH-TO-MAMEKAZOE   (under tests/with-font.sh none)
set -uo pipefail
bin=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

QT_QPA_PLATFORM=offscreen LANG=C LC_ALL=C "$bin" 2>"$log" &
pid=$!
for _ in $(seq 100); do
    grep -q 'fonts-noto-cjk' "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 1
alive=0
kill -0 "$pid" 2>/dev/null && alive=1
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

fail() { echo "no-japanese-font: $*" >&2; cat "$log" >&2; exit 1; }
[ "$alive" -eq 1 ] || fail "the program ended"
grep -q 'no Japanese font' "$log" || fail "no word of the missing font on stderr"
grep -q 'fonts-ipafont-gothic' "$log" || fail "fonts-ipafont-gothic not named"
grep -q 'fonts-noto-cjk' "$log" || fail "fonts-noto-cjk not named"
LC_ALL=C grep -q '[^ -~]' <(grep -A5 'no Japanese font' "$log") && fail "the message is not plain ASCII"
echo "no-japanese-font: warned, and the program went on"
