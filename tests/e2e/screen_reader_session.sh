# A screen reader on the private X display of xsession.sh, for
# tests/e2e/screen_reader.sh: a session bus and the AT-SPI bus of its own,
# Debian's Orca speaking through speech-dispatcher's dummy output, and
# waits on what Orca says, read from its debug log. Sourced after
# harness.sh, not run. Every wait here is bounded.
# shellcheck shell=bash

sr_dir=$(dirname "${BASH_SOURCE[0]}")
sr_python=
sr_orca_pid=
sr_launcher_pid=
sr_mark=0
sr_match=0

# Orca's own Python, with pyatspi: not a python3 earlier on PATH without it.
sr_need_python() {
    local python
    for python in python3 /usr/bin/python3; do
        if command -v "$python" >/dev/null 2>&1 && "$python" -c 'import pyatspi' >/dev/null 2>&1; then
            sr_python=$python
            return 0
        fi
    done
    xs_fail "no python3 with pyatspi (python3-pyatspi)"
}

sr_cleanup() {
    local speechd
    xs_stop_pid "$sr_orca_pid"
    # Orca's speech-dispatcher daemonises itself; its pid file is in the
    # private runtime folder.
    speechd=$(cat "${XDG_RUNTIME_DIR:-/nonexistent}/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    [ -n "$speechd" ] && xs_stop_pid "$speechd"
    xs_stop_pid "$sr_launcher_pid"
}
trap 'sr_cleanup; finish' EXIT

# The session bus goes into xs_bus_pid, which xs_cleanup stops; the AT-SPI
# bus launcher starts its own bus and registry, and ends them when it ends.
sr_start_buses() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || xs_fail "no $launcher (at-spi2-core)"
    dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
        4>"$xs_work/bus.address" 5>"$xs_work/bus.pid" >/dev/null 2>&1 || xs_fail "no session bus"
    xs_bus_pid=$(cat "$xs_work/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$xs_work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    "$launcher" --launch-immediately >"$xs_work/at-spi.log" 2>&1 &
    sr_launcher_pid=$!
    xs_wait_until 10 sr_a11y_bus_up || xs_fail "the AT-SPI bus did not come up within 10 s (log: $xs_work/at-spi.log)"
    # speech-dispatcher reads its settings from the private config folder.
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    printf '%s\n' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' 'AudioOutputMethod "none"' \
        >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
}

sr_a11y_bus_up() {
    timeout 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q unix:
}

sr_start_orca() {
    mkdir -p "$xs_work/orca-prefs"
    : >"$xs_work/orca.log"
    "$sr_python" "$sr_dir/orca_launch.py" "$xs_work/orca.log" -u "$xs_work/orca-prefs" >"$xs_work/orca.out" 2>&1 &
    sr_orca_pid=$!
    sr_await_said "Screen reader on." 30
}

# The utterances Orca logged after line $1 of its log, one a line, each
# with its line number.
sr_said_after() {
    awk -v from="$1" 'NR > from && /SPEECH OUTPUT: '\''/ {
        line = $0
        sub(/.*SPEECH OUTPUT: '\''/, "", line)
        sub(/'\'' ?\{.*$/, "", line)
        print NR ": " line
    }' "$xs_work/orca.log"
}

# Everything from here on is new speech.
sr_mark() {
    sr_mark=$(wc -l <"$xs_work/orca.log")
}

sr_find_said() {
    local found
    found=$(sr_said_after "$sr_mark" | grep -F -- "$1" | head -n 1) || return 1
    [ -n "$found" ] || return 1
    sr_match=${found%%:*}
}

# sr_await_said TEXT [SECONDS]: Orca says something holding TEXT after the
# last match; the next wait starts after this one.
sr_await_said() {
    if ! xs_wait_until "${2:-10}" sr_find_said "$1"; then
        echo "Orca said, since the last step:" >&2
        sr_said_after "$sr_mark" | sed -e 's/^/  /' >&2
        xs_fail "Orca did not say \"$1\" within ${2:-10} s"
    fi
    sr_mark=$sr_match
}

# sr_expect_once TEXT [LINE]: Orca said TEXT once from the last match (or
# from line LINE of its log) to its echo of a Shift pressed now.
sr_expect_once() {
    local from=$((${2:-$sr_match} - 1)) count
    sr_key shift
    sr_await_said "shift"
    count=$(sed -n "$((from + 1)),${sr_match}p" "$xs_work/orca.log" | grep "SPEECH OUTPUT" | grep -cF -- "$1")
    [ "$count" -eq 1 ] || xs_fail "Orca said \"$1\" $count times"
}

# sr_open_menu KEY: Alt+KEY opens a menu of the active window. With a
# screen reader listening, Qt holds each key until the reader has seen it,
# and an Alt chord that comes while Orca is busy is sometimes lost: one
# more try then, after Esc has cleared what is left of it.
sr_open_menu() {
    local shown tries=3
    shown=$(xs_visible_count)
    while [ "$tries" -gt 0 ]; do
        sr_key "alt+$1"
        xs_wait_until 3 xs_count_above "$shown" && return 0
        echo "e2e screen_reader: Alt+${1^^} opened no menu; pressing it again" >&2
        sr_key Escape
        tries=$((tries - 1))
    done
    xs_fail "Alt+${1^^} opened no menu in 3 tries"
}

sr_key() {
    xs_xdo key --delay 100 "$@" || xs_fail "xdotool could not press $*"
}

sr_type() {
    xs_xdo type --delay 100 -- "$1" || xs_fail "xdotool could not type $1"
}

sr_query() {
    timeout 10 "$sr_python" "$sr_dir/atspi_query.py" "$@"
}

# sr_expect_text NAME TEXT: the accessible text of the text box NAME, read
# through AT-SPI, is TEXT exactly.
sr_expect_text() {
    local seen
    seen=$(sr_query text text "$1"; echo .)
    seen=${seen%.}
    [ "$seen" = "$2" ] && return 0
    {
        echo "expected the accessible text:"; printf '%s' "$2" | od -An -c
        echo "read:"; printf '%s' "$seen" | od -An -c
    } >&2
    xs_fail "the accessible text of \"$1\" differs"
}

# The About window's mail link hands its URI to xdg-open: this one writes
# it down.
sr_fake_mail_program() {
    mkdir -p "$xs_work/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$xs_work/mail.log" >"$xs_work/bin/xdg-open"
    chmod +x "$xs_work/bin/xdg-open"
    : >"$xs_work/mail.log"
}

sr_contact() {
    sr_query name link '*'
}

sr_mail_count_is() {
    [ "$(wc -l <"$xs_work/mail.log")" -eq "$1" ]
}

# sr_await_mail N: the N-th open of the mail link, "mailto:" and the address.
sr_await_mail() {
    xs_wait_until 10 sr_mail_count_is "$1" ||
        xs_fail "expected $1 opening(s) of the mail link, saw $(wc -l <"$xs_work/mail.log")"
    [ "$(tail -n 1 "$xs_work/mail.log")" = "mailto:$(sr_contact)" ] ||
        xs_fail "the mail link opened \"$(tail -n 1 "$xs_work/mail.log")\""
}
