# Shared by ./scripts/run and ./scripts/test: installs what is missing, then
# configures and builds one preset. Sourced, not run.

MAMEKAZOE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

mk_say() { printf 'mamekazoe: %s\n' "$*" >&2; }

# A name ending in "?" is wanted only where the archive has it (a package
# one Debian release has and another has not).
mk_missing_packages() {
    local pkg status optional
    while read -r pkg; do
        [ -z "$pkg" ] && continue
        optional=0
        if [ "${pkg%\?}" != "$pkg" ]; then
            optional=1 pkg=${pkg%\?}
        fi
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] && continue
        if [ "$optional" -eq 1 ] && ! apt-cache show --no-all-versions "$pkg" >/dev/null 2>&1; then
            continue
        fi
        printf '%s\n' "$pkg"
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$MAMEKAZOE_ROOT/scripts/debian-packages.txt")
}

mk_install_packages() {
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        mk_say "this system has no apt-get; install the packages in scripts/debian-packages.txt by hand."
        return 1
    fi
    local missing
    missing=$(mk_missing_packages)
    [ -z "$missing" ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            mk_say "missing packages and no sudo to install them: $(echo $missing)"
            return 1
        fi
        sudo=(sudo)
    fi
    # shellcheck disable=SC2086
    mk_say "installing: $(echo $missing)"
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q)
    if ! compgen -G '/var/lib/apt/lists/*Packages*' >/dev/null; then
        "${apt[@]}" update || return 1
        # The archive's names are known now: the wanted-where-there ones too.
        missing=$(mk_missing_packages)
    fi
    # shellcheck disable=SC2086
    if ! "${apt[@]}" install --no-install-recommends $missing; then
        mk_say "install failed; refreshing the package lists and trying again"
        "${apt[@]}" update || return 1
        # shellcheck disable=SC2086
        "${apt[@]}" install --no-install-recommends $missing || return 1
    fi
}

# mk_build PRESET: configure once, then build incrementally.
mk_build() {
    local preset=$1
    cd "$MAMEKAZOE_ROOT" || return 1
    if [ ! -f "build/$preset/CMakeCache.txt" ]; then
        cmake --preset "$preset" || return 1
    fi
    cmake --build --preset "$preset" || return 1
}
