#!/usr/bin/env bash
# Runs a command under a locale that need not be installed: it is compiled
# with localedef into a private LOCPATH for the run.
#   tests/with-locale.sh ja_JP.UTF-8 command...
# Exits 77 (a skipped test) where the locale's sources are missing.
set -euo pipefail

locale=$1
shift
name=${locale%%.*}
charset=${locale#*.}
[ "$charset" != "$locale" ] || charset=UTF-8

if ! command -v localedef >/dev/null || [ ! -e "/usr/share/i18n/locales/$name" ]; then
    echo "with-locale.sh: cannot build $locale (localedef and the locale sources, package locales)" >&2
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# localedef warns about the sources' own oddities, and exits 1 with them.
localedef -i "$name" -f "$charset" "$dir/$locale" >/dev/null 2>&1 || [ -e "$dir/$locale/LC_CTYPE" ] || {
    echo "with-locale.sh: localedef could not build $locale" >&2
    exit 1
}
# Through env: bash itself would try the locale before it knows LOCPATH.
env LOCPATH="$dir" LANG="$locale" LC_ALL="$locale" LANGUAGE= "$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
wait "$child" || { rc=$?; wait "$child" 2>/dev/null; exit "$rc"; }
