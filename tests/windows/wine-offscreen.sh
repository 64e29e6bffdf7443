#!/bin/sh
# The emulator of the Windows build's widget tests: Wine, with the font
# folder for Qt's offscreen platform.
# Usage: wine-offscreen.sh FONT-DIR WINE PROGRAM [ARGS...]
fonts=$1 wine=$2
shift 2
export QT_QPA_FONTDIR="Z:$fonts"
# Wine keeps the host's QT_* variables from Windows programs and hands
# WINEQT_* on to them as QT_*.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    export "WINE$name=$(printenv "$name")"
done
case $(basename "$1") in
tst_*)
    # Qt Test's own output does not reach Wine's standard output: a file.
    program=$1
    shift
    log=$(mktemp) || exit 1
    "$wine" "$program" -o "Z:$log,txt" "$@"
    rc=$?
    cat "$log"
    rm -f "$log"
    exit "$rc" ;;
esac
exec "$wine" "$@"
