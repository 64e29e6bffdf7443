#!/usr/bin/env bash
# A headless sway output at a scale where the formation window fills the
# screen's height (SWAY_FIT, "1366x768 1.5" when unset): with the box
# window moved low, where the formation cannot stand below it, the
# calculator window, sway's title bar and border included, must lie wholly
# on the output after each switch, however the program gets it there.
# Usage: [SWAY_FIT="WxH SCALE"] sway_fit.sh PATH-TO-MAMEKAZOE
set -uo pipefail

readonly BOX="ボックス"
readonly FORMATION="フォーメーション"
readonly MULTI="マルチ(流し)"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: [SWAY_FIT=\"WxH SCALE\"] $0 PATH-TO-MAMEKAZOE" >&2
    exit 2
fi
read -r sway_output sway_scale <<<"${SWAY_FIT:-1366x768 1.5}"

# shellcheck source=swaysession.sh
source "$(dirname "${BASH_SOURCE[0]}")/swaysession.sh" "$1"

echo "output: ${sway_output} at scale ${sway_scale}, ${out_w}x${out_h} logical"

step="box low"
expect_on_output "$BOX"
read -r _ _ _ box_h <<<"$frame"
# move_to places the top of the title bar.
move_to 40 $((out_h - box_h))
expect_on_output "$BOX"

for hop in "$FORMATION e f" "$MULTI t m" "$FORMATION e f" "$BOX t b"; do
    read -r title menu item <<<"$hop"
    step="to $title"
    pick "$menu" "$item"
    wait_until 10 has_keyboard "$title" || fail "no \"$title\" with the keyboard after the switch"
    expect_on_output "$title"
done

echo "e2e sway_fit (${sway_output} at ${sway_scale}): all steps passed"
