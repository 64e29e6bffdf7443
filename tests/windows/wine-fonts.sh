#!/usr/bin/env bash
# Runs a command under Wine with one Japanese font family, and the Latin
# faces the design's twins come from, as the only fonts there are:
#   wine-fonts.sh "Noto Sans CJK JP" command...
# Wine reads every font in fontconfig's folders, whatever a fontconfig
# file rejects, and keeps those it has seen in its prefix: here a folder
# of links to those fonts' files is fontconfig's only folder, in a prefix
# made for the run. Exits 77 (a skipped test) when the family is not
# installed. The family is passed on in MAMEKAZOE_ONLY_FONT.
set -uo pipefail

family=$1
shift
for tool in fc-list wine wineboot wineserver timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "wine-fonts.sh: missing tool $tool" >&2; exit 1; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-wine-fonts.XXXXXX") || exit 1
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    [ -d "$WINEPREFIX" ] && timeout 20 wineserver -k 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT

mkdir -p "$dir/fonts"
found=0
for name in "$family" "Liberation Sans" "Liberation Serif" "DejaVu Sans"; do
    while read -r file; do
        [ -n "$file" ] || continue
        [ "$name" = "$family" ] && found=1
        ln -sf "$file" "$dir/fonts/"
    done < <(fc-list --format '%{file}\n' ":family=$name")
done
if [ "$found" -eq 0 ]; then
    echo "wine-fonts.sh: $family is not installed; skipped" >&2
    exit 77
fi
cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir/fonts</dir>
  <cachedir>$dir/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
export FONTCONFIG_FILE="$dir/fonts.conf" MAMEKAZOE_ONLY_FONT="$family"

timeout 120 wineboot -i >"$dir/wineboot.log" 2>&1
timeout 120 wineserver -w
[ -f "$WINEPREFIX/user.reg" ] || { echo "wine-fonts.sh: wineboot made no prefix" >&2; cat "$dir/wineboot.log" >&2; exit 1; }

"$@"
