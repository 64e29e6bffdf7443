# The bounded wait and the stop of the end-to-end tests (xsession.sh,
# swaysession.sh, own_title_bar.sh). Sourced, not run.
# shellcheck shell=bash

# wait_until SECONDS COMMAND...: polls every 0.1 s; returns 1 on time-out.
wait_until() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# stop PID: only what the test started, by process id; killed after 2 s.
stop() {
    local pid=$1 tries=20
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
}
