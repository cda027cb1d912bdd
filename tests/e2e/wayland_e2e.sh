#!/usr/bin/env bash
# End to end on Wayland: the real program on a real compositor (weston, headless, CPU renderer)
# through Qt's own Wayland platform, looked at through the compositor's screenshots.
# Usage: tests/e2e/wayland_e2e.sh BUILD_DIR. Screenshots and logs stay in BUILD_DIR/e2e-wayland/
# (or in E2E_OUT when it is set).
#
# A headless weston has no input devices, so the animation is started by a driver: the same
# window, built from the same library as the program, that clicks "Simulation" when told on its
# standard input (tests/e2e/window_driver.cpp).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
driver=$build/tests/e2e/window_driver
out=${E2E_OUT:-$build/e2e-wayland}
here=$(dirname "$0")
e2e_name=wayland-e2e
source "$here/xsession.sh"  # xs_wait, xs_alive, xs_gone
source "$here/checks.sh"

for tool in "$program" "$driver"; do
    [ -x "$tool" ] || { echo "wayland e2e: $tool is not built" >&2; exit 2; }
done
for tool in weston weston-screenshooter; do
    command -v "$tool" >/dev/null ||
        { echo "wayland e2e: $tool is missing (see WAYLAND_PACKAGES in scripts/deps.sh)" >&2; exit 2; }
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    [ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit)" ] ||
    { echo "wayland e2e: Qt's Wayland platform (qt6-wayland) is missing" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

weston_pid=
app_pid=
runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    local pid
    for pid in "$app_pid" "$weston_pid"; do
        [ -n "$pid" ] && xs_alive "$pid" || continue
        kill "$pid" 2>/dev/null || true
        xs_wait 5 xs_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

FILL='rgb(255,255,208)'
BLUE='rgb(0,0,255)'
YELLOW='rgb(255,255,0)'

# The compositor alone: no X (so nothing can show but through Wayland), no other compositor's
# socket, no session bus, our own runtime directory.
unset DISPLAY WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=kurvolant-e2e QT_QPA_PLATFORM=wayland

# --debug: the screenshooter is a debugging interface in weston 10.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 --no-config \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug >"$out/weston.log" 2>&1 &
weston_pid=$!
require "weston (headless) starts and listens" xs_wait 30 [ -S "$runtime/$WAYLAND_DISPLAY" ]

# shot NAME: the compositor's screenshot of everything it shows.
shot() {
    local dir=$out/shooter
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 1
    local file
    file=$(find "$dir" -name '*.png' -print -quit)
    [ -n "$file" ] && mv "$file" "$out/$1.png"
}

SCREEN=1280x800+0+0
# fill_box SHOT: "X Y W H" of the ellipse's fill colour.
fill_box() { box "$1" "$SCREEN" "$FILL"; }
# ground_row SHOT X: the first row on which 400 pixels right of X are all blue.
ground_row() { solid_rows "$1" "400x800+$2+0" "$BLUE" | head -n 1; }

shot_shows_frame() { shot "$1" && [ -n "$(fill_box "$1")" ]; }

# first_frame NAME: the start frame, a = 100, b = 70, standing on the ground line.
first_frame() {
    local name=$1 fx fy fw fh ground
    read -r fx fy fw fh <<<"$(fill_box "$name")"
    ground=$(ground_row "$name" "$fx")
    echo "      ellipse fill ${fw}x$fh at $fx,$fy; ground line from row ${ground:-none}"
    check "$name: the ellipse is 200 by 140 pixels" \
        eval 'between "$fw" 195 200 && between "$fh" 135 140'
    check "$name: it rests on the ground line" \
        eval '[ -n "$ground" ] && between $((fy + fh)) $((ground - 3)) "$ground"'
    check "$name: its markers are drawn" \
        eval '[ "$(count "$name" "${fw}x${fh}+$fx+$fy" "$YELLOW")" -gt 20 ]'
}

# ends_politely PID: the program ends within 10 s (a loaded machine) with exit code 0.
ends_politely() {
    local pid=$1 rc=0
    xs_wait 10 xs_gone "$pid" || { echo "      still running after 10 s"; return 1; }
    wait "$pid" || rc=$?
    echo "      exit code $rc"
    [ "$rc" -eq 0 ]
}

# --- The program itself ------------------------------------------------------------------
"$program" >"$out/program.log" 2>&1 &
app_pid=$!
require "the program shows its first frame on Wayland" xs_wait 30 shot_shows_frame program-start
first_frame program-start
check "SIGTERM is a polite close request" kill -TERM "$app_pid"
check "the program ends with exit code 0" ends_politely "$app_pid"
app_pid=

# --- The window, driven: it animates -----------------------------------------------------
mkfifo "$out/driver.in"
"$driver" <"$out/driver.in" >"$out/driver.log" 2>&1 &
app_pid=$!
exec 3>"$out/driver.in"
require "the driven window shows its first frame" xs_wait 30 shot_shows_frame driver-start
first_frame driver-start
read -r start_x _ _ _ <<<"$(fill_box driver-start)"
start_blue=$(count driver-start "$SCREEN" "$BLUE")

echo "click Simulation" >&3
rolled_right() {
    local x
    read -r x _ _ _ <<<"$(fill_box "$1")"
    [ "${x:-0}" -gt $((start_x + 100)) ]
}
check "after Simulation the ellipse rolls to the right" shot_until rolling 30 rolled_right
check "and leaves a blue trace" eval '[ "$(count rolling "$SCREEN" "$BLUE")" -gt $((start_blue + 50)) ]'
other_than_rolling() { ! compare -metric AE "$out/rolling.png" "$out/$1.png" null: 2>/dev/null; }
check "it goes on rolling" shot_until rolling2 30 other_than_rolling

echo "close" >&3
check "the window closes when asked and the driver ends with exit code 0" ends_politely "$app_pid"
app_pid=
exec 3>&-

finish
