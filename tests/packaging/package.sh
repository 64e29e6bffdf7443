#!/usr/bin/env bash
# Builds the Debian package from the release preset (incrementally) and
# checks what a user would install: the file list of a staged install and of
# the .deb, the control fields, the desktop entry and metainfo validators,
# lintian, no empty or relative RUNPATH entry in any binary, the README's
# install holding the package's files byte for byte, and the unpacked
# program, given Qt options to ignore, mapping its first window on a private
# X display under the POSIX locale, with the legacy title and the window
# class the desktop entry names.
# Usage: tests/packaging/package.sh
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/release
readonly BOX="ボックス"
readonly SIZES=(16 22 24 32 48 64 128 256)

xs_work=$(mktemp -d "${TMPDIR:-/tmp}/mamekazoe-package.XXXXXX") || exit 1
work=$xs_work
# shellcheck source=../e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"

failed=0
step="start"
xs_fail() {
    failed=1
    echo "FAIL [$step]: $*" >&2
    if [ -s "$work/app.log" ]; then
        echo "program output:" >&2
        sed -e 's/^/  /' "$work/app.log" >&2
    fi
    echo "files kept in $work" >&2
    exit 1
}
finish() {
    xs_cleanup
    [ "$failed" -eq 0 ] && rm -rf "$work"
}
trap finish EXIT
trap 'xs_fail "interrupted"' INT TERM HUP

xs_need_tools cmake cpack dpkg dpkg-deb desktop-file-validate appstreamcli lintian readelf file \
    Xvfb xdotool xprop timeout cmp

# run SECONDS COMMAND...: its output shown only when it fails.
run() {
    local limit=$1 rc=0
    shift
    timeout "$limit" "$@" >"$work/step.log" 2>&1 || rc=$?
    if [ "$rc" -ne 0 ]; then
        sed -e 's/^/  /' "$work/step.log" >&2
        [ "$rc" -eq 124 ] && xs_fail "timed out after ${limit} s: $*"
        xs_fail "exit status $rc: $*"
    fi
}

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

# The files an install holds, below its prefix.
expected_files() {
    printf '%s\n' \
        bin/mamekazoe \
        "share/applications/$appid.desktop" \
        "share/metainfo/$appid.metainfo.xml" \
        "share/icons/hicolor/scalable/apps/$appid.svg" \
        share/man/man1/mamekazoe.1.gz \
        share/doc/mamekazoe/copyright \
        share/doc/mamekazoe/changelog.gz
    for size in "${SIZES[@]}"; do
        printf '%s\n' "share/icons/hicolor/${size}x$size/apps/$appid.png"
    done
}

# same_list WHAT EXPECTED-FILE SEEN-FILE
same_list() {
    sort -o "$2" "$2"
    sort -o "$3" "$3"
    if ! cmp -s "$2" "$3"; then
        echo "$1: expected (<) and seen (>):" >&2
        diff "$2" "$3" | grep '^[<>]' | sed -e 's/^/  /' >&2
        xs_fail "$1 differs from the expected list"
    fi
}

# check_runpath DIR: every ELF file below DIR; sets checked to how many.
checked=0
check_runpath() {
    local f entries entry count=0 bad=()
    while IFS= read -r -d '' f; do
        [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        count=$((count + 1))
        while IFS= read -r entries; do
            # An empty entry (from "::", or at either end) is the current directory.
            if [ -z "$entries" ] || [[ $entries == :* || $entries == *: || $entries == *::* ]]; then
                bad+=("$f: [$entries]")
                continue
            fi
            IFS=: read -r -a list <<<"$entries"
            for entry in "${list[@]}"; do
                [[ $entry == /* ]] || bad+=("$f: relative entry \"$entry\" in [$entries]")
            done
        done < <(readelf -d "$f" 2>/dev/null | sed -n 's/.*Library \(runpath\|rpath\): \[\(.*\)\]$/\2/p')
    done < <(find "$1" -type f -perm -u+x ! -path '*/CMakeFiles/*' -print0)
    if [ ${#bad[@]} -ne 0 ]; then
        printf '  %s\n' "${bad[@]}" >&2
        xs_fail "binaries below $1 have an empty or relative RUNPATH entry"
    fi
    [ "$count" -gt 0 ] || xs_fail "no ELF binary found below $1"
    checked=$count
}

step="build"
cd "$root" || exit 1
if [ ! -f "$build/CMakeCache.txt" ]; then
    run 300 cmake --preset release
fi
appid=$(cache_value MAMEKAZOE_APP_ID)
version=$(cache_value CMAKE_PROJECT_VERSION)
[ -n "$appid" ] && [ -n "$version" ] || xs_fail "no MAMEKAZOE_APP_ID or version in $build/CMakeCache.txt"
deb="$build/mamekazoe_${version}_$(dpkg --print-architecture).deb"
# A package left from an earlier run must not pass for this one.
rm -f "$deb"
run 1500 cmake --build --preset release --target package
[ -f "$deb" ] || xs_fail "cpack made no $deb"

step="staged install"
# As the README tells it: stripped, as the package's program is.
run 120 cmake --install "$build" --prefix "$work/stage" --strip
expected_files >"$work/expected"
(cd "$work/stage" && find . -type f -printf '%P\n') >"$work/seen"
same_list "the staged install" "$work/expected" "$work/seen"

step="package contents"
sed -e 's|^|usr/|' "$work/expected" >"$work/expected.deb"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' >"$work/seen.deb"
same_list "the package" "$work/expected.deb" "$work/seen.deb"
[ "$(dpkg-deb -f "$deb" Package)" = mamekazoe ] || xs_fail "Package is not mamekazoe"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || xs_fail "Version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || xs_fail "Section is not utils"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || xs_fail "no Maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
# The font is named by hand; the Qt libraries come from dpkg-shlibdeps,
# on Ubuntu 24.04 under the names of its 64-bit time_t rebuild
# (libqt6widgets6t64).
for pkg in fonts-ipafont-gothic qt6-qpa-plugins qt6-translations-l10n libqt6widgets6 libc6; do
    [[ ", $depends," == *", $pkg"[\ ,]* || ", $depends," == *", ${pkg}t64"[\ ,]* ]] ||
        xs_fail "Depends lacks $pkg: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
# The mail link's opener.
[[ ", $recommends," == *", xdg-utils"[\ ,]* ]] || xs_fail "Recommends lacks xdg-utils: $recommends"
[[ ", $recommends," == *", qt6-wayland"[\ ,]* ]] || xs_fail "Recommends lacks qt6-wayland: $recommends"

step="unpack"
run 60 dpkg -x "$deb" "$work/root"
usr=$work/root/usr
for size in "${SIZES[@]}"; do
    png="$usr/share/icons/hicolor/${size}x$size/apps/$appid.png"
    cmp -s "$png" "$root/packaging/icons/mamekazoe-$size.png" || xs_fail "$png is not packaging/icons/mamekazoe-$size.png"
    [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] || xs_fail "$png: $(file -b "$png")"
done
[[ $(file -b "$usr/bin/mamekazoe") == *", stripped" ]] || xs_fail "the packaged program is not stripped"
while IFS= read -r f; do
    cmp -s "$work/stage/$f" "$usr/$f" || xs_fail "the staged install's $f differs from the package's"
done <"$work/expected"

step="validators"
run 60 desktop-file-validate "$usr/share/applications/$appid.desktop"
grep -qx "Icon=$appid" "$usr/share/applications/$appid.desktop" || xs_fail "the desktop entry's Icon is not $appid"
run 60 appstreamcli validate --no-net "$usr/share/metainfo/$appid.metainfo.xml"
# Across the tree: the metainfo's desktop entry and icon are where it says.
run 60 appstreamcli validate-tree --no-net "$work/root"
metainfo=$usr/share/metainfo/$appid.metainfo.xml
grep -q "<launchable type=\"desktop-id\">$appid.desktop</launchable>" "$metainfo" ||
    xs_fail "the metainfo does not launch $appid.desktop"
# What software centres search by, in both languages.
for keyword in '<keyword>box</keyword>' '<keyword>formation</keyword>' '<keyword xml:lang="ja">まめかぞえ</keyword>' \
    '<keyword xml:lang="ja">ボックス</keyword>'; do
    grep -qF "$keyword" "$metainfo" || xs_fail "the metainfo lacks $keyword"
done
grep -q '<url type="homepage">https://' "$metainfo" || xs_fail "the metainfo has no home page"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/$appid.desktop")
[ -n "$wm_class" ] || xs_fail "the desktop entry has no StartupWMClass"

step="lintian"
run 300 lintian --fail-on error,warning "$deb"

step="runpath"
for tree in "$build" "$root/build/dev" "$root/build/asan"; do
    [ -d "$tree" ] || continue
    check_runpath "$tree"
    echo "package: RUNPATH checked in $checked binaries below ${tree#"$root"/}"
done
check_runpath "$work/stage"
check_runpath "$work/root"
for bin in "$work/stage/bin/mamekazoe" "$usr/bin/mamekazoe"; do
    ! readelf -d "$bin" | grep -Eq '\((RUNPATH|RPATH)\)' || xs_fail "$bin has an RPATH, needs none with Qt in /usr/lib"
done

step="unpacked program"
xs_start_display
# The POSIX locale of a minimal system, for the program alone; the tools
# here keep the UTF-8 one xsession.sh ensures. Qt's options on the command
# line must change nothing: taken, the title would be XYZ, and the unknown
# platform would end the program.
LANG= LC_ALL= LC_CTYPE= LANGUAGE= xs_start_app "$usr/bin/mamekazoe" -qwindowtitle XYZ -platform nosuchplatform
[ "$(readlink "/proc/$xs_app_pid/exe")" = "$usr/bin/mamekazoe" ] || xs_fail "the started process is not the unpacked program"
[ "$(tr '\0' '\n' <"/proc/$xs_app_pid/environ" | grep -c '^\(LANG\|LC_ALL\|LC_CTYPE\)=.')" -eq 0 ] ||
    xs_fail "the program was not started under the POSIX locale"
# xdotool finds windows by their legacy title, WM_NAME.
xs_await_window box "$BOX"
xs_app_running || xs_fail "the program ended after mapping \"$BOX\""
seen=$(timeout 5 xprop -id "$box" WM_NAME WM_CLASS)
[[ $seen == *"WM_NAME("*") = \"$BOX\""* ]] || xs_fail "the legacy title is not \"$BOX\": $seen"
# Docks tie a window to its entry by the class, the second string.
[[ $seen == *"WM_CLASS(STRING) = \""*"\", \"$wm_class\""* ]] ||
    xs_fail "the window class is not the desktop entry's StartupWMClass \"$wm_class\": $seen"

echo "package: $(basename "$deb") built and checked"
