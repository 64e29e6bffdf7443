#!/usr/bin/env bash
# Runs a command with one Japanese font family as the only one fontconfig
# finds, or with none at all:
#   tests/with-font.sh "Noto Sans CJK JP" command...
#   tests/with-font.sh none command...
#   tests/with-font.sh --hide "Liberation Sans" IPAPGothic command...
# Every other font that has kana or kanji is rejected through a private
# fontconfig file that includes the system's. Exits 77 (a skipped test) when
# the family is not installed. The family is passed on in MAMEKAZOE_ONLY_FONT.
set -euo pipefail

hide=()
while [ "${1:-}" = --hide ]; do
    hide+=("$2")
    shift 2
done
family=$1
shift
system=${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}

if ! command -v fc-list >/dev/null; then
    echo "with-font.sh: fc-list not found (package fontconfig)" >&2
    exit 77
fi

# Kana or kanji: a font with either would stand in for Japanese text.
japanese=$( (fc-list ':charset=3042' --format '%{family}\n'; fc-list ':charset=99ac' --format '%{family}\n') | sort -u)

if [ "$family" != none ] &&
    ! printf '%s\n' "$japanese" | tr ',' '\n' | grep -qxF -- "$family"; then
    echo "with-font.sh: $family is not installed; skipped" >&2
    exit 77
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

xml_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo "  <include ignore_missing=\"no\">$(printf '%s' "$system" | xml_escape)</include>"
    echo '  <selectfont><rejectfont>'
    # A font is known by each of its names (IPAPGothic, IPA Pゴシック): keep
    # the wanted family under all of them, reject every name of the others.
    while IFS= read -r names; do
        [ -n "$names" ] || continue
        if [ "$family" != none ] && printf '%s\n' "$names" | tr ',' '\n' | grep -qxF -- "$family"; then
            continue
        fi
        printf '%s\n' "$names" | tr ',' '\n' | while IFS= read -r name; do
            printf '    <pattern><patelt name="family"><string>%s</string></patelt></pattern>\n' \
                "$(printf '%s' "$name" | xml_escape)"
        done
    done <<<"$japanese"
    for name in "${hide[@]}"; do
        printf '    <pattern><patelt name="family"><string>%s</string></patelt></pattern>\n' \
            "$(printf '%s' "$name" | xml_escape)"
    done
    echo '  </rejectfont></selectfont>'
    echo '</fontconfig>'
} >"$dir/fonts.conf"

left=$(FONTCONFIG_FILE="$dir/fonts.conf" fc-list ':charset=3042' --format '%{family}\n' | sort -u)
if [ "$family" = none ] && [ -n "$left" ]; then
    echo "with-font.sh: could not hide every Japanese font: $left" >&2
    exit 1
fi

export FONTCONFIG_FILE="$dir/fonts.conf"
export MAMEKAZOE_ONLY_FONT="$family"
# Not exec: the trap removes the directory afterwards. A test's time-out
# ends the command too.
"$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
wait "$child" || { rc=$?; wait "$child" 2>/dev/null; exit "$rc"; }
