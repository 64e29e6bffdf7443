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

# The output's logical size, "WIDTH HEIGHT".
read -r out_w out_h < <(run timeout 5 swaymsg -r -t get_outputs | python3 -c '
import json, sys
r = json.load(sys.stdin)[0]["rect"]
print(r["width"], r["height"])')
[ -n "${out_h:-}" ] || fail "sway gave no output size"
echo "output: ${sway_output} at scale ${sway_scale}, ${out_w}x${out_h} logical"

# outer TITLE: "X Y WIDTH HEIGHT" of the window with sway's title bar and
# border, once sway has drawn the title bar.
outer() {
    run timeout 5 swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "org.example.Mamekazoe" and n.get("name") == sys.argv[1]:
        r, d = n["rect"], n["deco_rect"]
        if d["height"] > 0:
            print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1" | head -n 1
}

frame=''
on_output() {
    local x y w h
    frame=$(outer "$1")
    read -r x y w h <<<"$frame"
    [ -n "${h:-}" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$out_w" ] && [ $((y + h)) -le "$out_h" ]
}

# expect_on_output TITLE: within 5 s, and still a moment later (sway may
# show a move in steps).
expect_on_output() {
    wait_until 5 on_output "$1" && sleep 0.3 && on_output "$1" && { echo "\"$1\": $frame"; return 0; }
    on_output "$1"
    fail "\"$1\" is not wholly on the ${out_w}x${out_h} output: x y width height $frame"
}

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
