#!/usr/bin/env bash
# End to end: the window against displays that are not there, refuse it, or are gone, and its
# start-up on a display that answers. Each failure is one line on stderr and exit 1 (never
# Qt's abort); a start-up prints nothing, also without XDG_RUNTIME_DIR (as root from su).
# Usage: tests/e2e/display_e2e.sh BUILD_DIR. Logs stay in BUILD_DIR/e2e-display/ (or E2E_OUT).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
out=${E2E_OUT:-$build/e2e-display}
here=$(dirname "$0")
e2e_name=display-e2e
source "$here/xsession.sh"
source "$here/checks.sh"

[ -x "$program" ] || { echo "display e2e: $program is not built" >&2; exit 2; }
for tool in xauth mcookie weston weston-screenshooter; do
    command -v "$tool" >/dev/null ||
        { echo "display e2e: $tool is missing (see scripts/deps.sh)" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"

guarded_pid=
weston_pid=
work=$(mktemp -d)
chmod 700 "$work"
cleanup() {
    local pid
    stop_app
    for pid in "$guarded_pid" "$weston_pid"; do
        [ -n "$pid" ] && xs_alive "$pid" || continue
        kill "$pid" 2>/dev/null || true
        xs_wait 5 xs_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    xs_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

not_grep() { ! grep -qE "$1" "$2"; }
FILL='rgb(255,255,208)'
drawn() { [ "$(count "$1" 240x417+0+0 "$FILL")" -gt 1000 ]; }

# free_display FROM: the number of a display no server holds, FROM or above.
free_display() {
    local n
    for n in $(seq "$1" $(($1 + 100))); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
    done
    return 1
}

# fails_in_one_line NAME EXPECTED ENV...: the window, started with the environment changed by
# ENV... (env's arguments; "--" then the program's), exits with 1, nothing on stdout, and exactly
# one line on stderr that starts with EXPECTED.
fails_in_one_line() {
    local name=$1 expected=$2 rc=0 args=() envs=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    timeout 20 env "${envs[@]}" "$program" "${args[@]}" >"$out/$name.out" 2>"$out/$name.err" ||
        rc=$?
    echo "  $name: exit $rc, stderr: $(cat "$out/$name.err")"
    [ "$rc" -eq 1 ] && [ ! -s "$out/$name.out" ] && [ "$(wc -l <"$out/$name.err")" -eq 1 ] &&
        [[ "$(cat "$out/$name.err")" == "$expected"* ]]
}

# --- Displays that fail --------------------------------------------------------------------

unreachable=:$(free_display 150)
gone=$work/gone-0  # no socket there
base=(-u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_SOCKET)

check "no display set: the one line that says so" fails_in_one_line unset \
    "kurvolant: the window needs a display (DISPLAY or WAYLAND_DISPLAY is not set)" \
    "${base[@]}" -u DISPLAY -u WAYLAND_DISPLAY
check "an X display with no server: one line" fails_in_one_line unreachable \
    "kurvolant: the window cannot open: no X server answers at the display '$unreachable'" \
    "${base[@]}" -u WAYLAND_DISPLAY DISPLAY="$unreachable"
check "the same through -display" fails_in_one_line unreachable-option \
    "kurvolant: the window cannot open: no X server answers at the display '$unreachable'" \
    "${base[@]}" -u WAYLAND_DISPLAY -u DISPLAY -- -display "$unreachable"

# An X server that lets in only clients with its cookie; ours has none. Another may take the
# number first (a copy of this script): ours is the server whose pid the display's lock holds.
guarded_up() { xs_holds "$guarded" "$guarded_pid" && [ -S "/tmp/.X11-unix/X$guarded" ]; }
start_guarded() {
    local from=260
    while guarded=$(free_display "$from"); do
        : >"$work/server-auth"
        xauth -q -f "$work/server-auth" add ":$guarded" . "$(mcookie)"
        Xvfb ":$guarded" -auth "$work/server-auth" -nolisten tcp >"$out/xvfb-guarded.log" 2>&1 &
        guarded_pid=$!
        xs_wait 30 eval 'guarded_up || ! xs_alive "$guarded_pid"' && xs_alive "$guarded_pid" && return 0
        kill "$guarded_pid" 2>/dev/null || true
        wait "$guarded_pid" 2>/dev/null || true
        guarded_pid=
        from=$((guarded + 1))
    done
    return 1
}
require "an X server with access control starts" start_guarded
check "an X server refusing us: one line with its reason" fails_in_one_line refused \
    "kurvolant: the window cannot open: the X server at ':$guarded' refused the connection: Authorization required" \
    "${base[@]}" -u WAYLAND_DISPLAY DISPLAY=":$guarded" XAUTHORITY="$work/no-cookies" HOME="$work"

check "a Wayland socket that is gone (QT_QPA_PLATFORM=wayland): one line" \
    fails_in_one_line wayland-gone \
    "kurvolant: the window cannot open: no Wayland compositor listens at '$gone' ($gone: No such file or directory)" \
    "${base[@]}" -u DISPLAY WAYLAND_DISPLAY="$gone" QT_QPA_PLATFORM=wayland
check "the same with -platform wayland" fails_in_one_line wayland-gone-option \
    "kurvolant: the window cannot open: no Wayland compositor listens at 'gone-1'" \
    "${base[@]}" -u DISPLAY WAYLAND_DISPLAY=gone-1 XDG_RUNTIME_DIR="$work" -- -platform wayland
check "every platform of a list failing: one line with each reason" fails_in_one_line both-gone \
    "kurvolant: the window cannot open: no Wayland compositor listens at 'gone-1' ($work/gone-1: No such file or directory); no X server answers at the display '$unreachable'" \
    "${base[@]}" DISPLAY="$unreachable" WAYLAND_DISPLAY=gone-1 XDG_RUNTIME_DIR="$work" \
    QT_QPA_PLATFORM='wayland;xcb'
check "Qt's default order, both named and gone: one line" fails_in_one_line default-gone \
    "kurvolant: the window cannot open: no Wayland compositor listens at 'gone-1'" \
    "${base[@]}" DISPLAY="$unreachable" WAYLAND_DISPLAY=gone-1 XDG_RUNTIME_DIR="$work"
for f in "$out"/*.err; do
    check "no core dump, no Qt plugin list ($(basename "$f"))" \
        not_grep 'Aborted|core dumped|platform plugin|Reinstalling' "$f"
done

# --- Displays that answer: the window starts without a word ---------------------------------

# started_quietly NAME: the program under test ($app_pid) still runs after its window showed,
# and has printed nothing.
started_quietly() {
    xs_alive "$app_pid" && [ ! -s "$out/$1.log" ]
}

require "an X server with a window manager starts" xs_start "$out"
x_display=$DISPLAY
runtime=$XDG_RUNTIME_DIR

# Without XDG_RUNTIME_DIR (root after su, a cron job) Qt makes its own folder and says so.
env -u XDG_RUNTIME_DIR "$program" >"$out/x11-no-runtime.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "the window appears on X without XDG_RUNTIME_DIR" [ -n "$window" ]
check "it shows its first frame" shot_until x11-no-runtime 30 drawn
check "nothing on stderr at start-up (no XDG_RUNTIME_DIR note): $(head -c 300 "$out/x11-no-runtime.log")" \
    started_quietly x11-no-runtime
check_closes "$window"

# Wayland named first but gone, X answering: the window opens on X, with no word about Wayland.
env WAYLAND_DISPLAY="$gone" QT_QPA_PLATFORM='wayland;xcb' "$program" >"$out/x11-fallback.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "with Wayland gone the window appears on X" [ -n "$window" ]
check "it shows its first frame" shot_until x11-fallback 30 drawn
check "nothing on stderr about the Wayland that is gone: $(head -c 300 "$out/x11-fallback.log")" \
    started_quietly x11-fallback
check_closes "$window"

# A headless compositor: the window on Wayland by Qt's own order (WAYLAND_DISPLAY named).
# --debug: its screenshots (weston 10) tell when the window has drawn its first frame.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 --no-config \
    --socket=kurvolant-display --idle-time=0 --debug >"$out/weston.log" 2>&1 &
weston_pid=$!
require "weston (headless) starts and listens" xs_wait 30 [ -S "$runtime/kurvolant-display" ]
env -u QT_QPA_PLATFORM DISPLAY="$unreachable" WAYLAND_DISPLAY=kurvolant-display \
    "$program" >"$out/wayland.log" 2>&1 &
app_pid=$!
# wayland_shot NAME: the compositor's screenshot of everything it shows.
wayland_shot() {
    local dir=$out/shooter file
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && WAYLAND_DISPLAY=kurvolant-display timeout 10 weston-screenshooter >/dev/null 2>&1) ||
        return 1
    file=$(find "$dir" -name '*.png' -print -quit)
    [ -n "$file" ] && mv "$file" "$out/$1.png"
}
wayland_drawn() { wayland_shot "$1" && [ "$(count "$1" 1280x800+0+0 "$FILL")" -gt 1000 ]; }
check "on Wayland the window shows its first frame" xs_wait 30 wayland_drawn wayland
check "on Wayland the window runs and says nothing: $(head -c 300 "$out/wayland.log")" \
    started_quietly wayland
stop_app

# The compositor answers, but Qt cannot start the platform named: Qt's own failure, one line.
check "a platform Qt cannot start: one line, not Qt's abort" fails_in_one_line qt-fails \
    "kurvolant: the window cannot open: Qt could not start its display system 'wayland-none'" \
    "${base[@]}" -u DISPLAY WAYLAND_DISPLAY=kurvolant-display -- -platform wayland-none
check "  nor Qt's plugin list" not_grep 'platform plugin|Reinstalling' "$out/qt-fails.err"

DISPLAY=$x_display
finish
