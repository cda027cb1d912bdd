#!/usr/bin/env bash
# End to end: a real exposure of the drawing area (the window uncovered by another window, or
# restored from minimised) runs exactly one drawing pass, and nothing else runs one unasked.
# Usage: tests/e2e/expose_e2e.sh BUILD_DIR     Logs stay in BUILD_DIR/e2e-expose/ (or E2E_OUT).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
driver=$build/tests/e2e/kurvolant_pass_probe
out=${E2E_OUT:-$build/e2e-expose}
source "$(dirname "$0")/xsession.sh"

[ -x "$driver" ] || { echo "expose e2e: $driver is not built" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

e2e_name="expose e2e"
source "$(dirname "$0")/checks.sh"
probe_pid=
cover_pid=
cleanup() {
    stop_program "$cover_pid"
    stop_program "$probe_pid"
    xs_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# passes: how many passes the window has run.
passes() {
    local n
    echo passes >&"${PROBE[1]}"
    read -r -t 5 n <&"${PROBE[0]}" || n=none
    echo "$n"
}

# cover GEOMETRY: another client's window over the given part of the screen; uncover ends it.
cover() {
    xmessage -geometry "$1" -title cover "cover" >/dev/null 2>&1 &
    cover_pid=$!
    xs_find_window cover 30 >/dev/null
}
uncover() {
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null || true
    cover_pid=
}

# settled [AT_LEAST]: the number of passes once it has reached AT_LEAST (a pass comes at the next
# display refresh or one later) and then stayed the same for 700 ms, read over and over; what it
# was after 30 s when it never settles. A pass that would be one too many comes within that time.
settled() {
    local least=${1:-0} n m since deadline=$(($(xs_now_ms) + 30000))
    n=$(passes)
    since=$(xs_now_ms)
    while [ "$(xs_now_ms)" -lt "$deadline" ]; do
        sleep 0.05
        m=$(passes)
        if [ "$m" != "$n" ]; then
            n=$m
            since=$(xs_now_ms)
        elif [ "$n" -ge "$least" ] 2>/dev/null && [ $(($(xs_now_ms) - since)) -ge 700 ]; then
            break
        fi
    done
    echo "$n"
}
# map_state STATE: the window's map state is STATE (IsViewable, IsUnMapped).
map_state() { timeout 10 xwininfo -id "$window" | grep -q "Map State: $1"; }

require "an X server with a window manager starts" xs_start "$out"
coproc PROBE { "$driver" 2>"$out/probe.log"; }
probe_pid=$PROBE_PID

window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]
shown=$(settled 1)
check "showing the window ran one pass (ran $shown)" [ "$shown" = 1 ]

n=$shown
for geometry in 1280x1024+0+0 300x200+300+100 200x150+900+400; do
    cover "$geometry"
    covered=$(settled)
    check "covering it with $geometry ran no pass ($n, then $covered)" [ "$covered" = "$n" ]
    uncover
    n=$(settled $((covered + 1)))
    check "uncovering it ran exactly one pass ($covered, then $n)" [ "$n" = $((covered + 1)) ]
done

xdotool windowminimize "$window"
check "the window is minimised" xs_wait 30 map_state IsUnMapped
minimised=$(settled)
check "minimising ran no pass ($n, then $minimised)" [ "$minimised" = "$n" ]
wmctrl -i -a "$window"
check "and restored" xs_wait 30 map_state IsViewable
n=$(settled $((minimised + 1)))
check "restoring it ran exactly one pass ($minimised, then $n)" [ "$n" = $((minimised + 1)) ]
# none_for MS N: every answer for MS milliseconds is N.
none_for() {
    local until=$(($(xs_now_ms) + $1))
    while [ "$(xs_now_ms)" -lt "$until" ]; do
        [ "$(passes)" = "$2" ] || return 1
        sleep 0.05
    done
}
check "left alone for a second it runs none" none_for 1000 "$n"

exec {PROBE[1]}>&-  # end of input: the window closes
rc=0
wait "$probe_pid" || rc=$?
probe_pid=
check "the window closes with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
finish
