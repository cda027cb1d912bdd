#!/usr/bin/env bash
# End to end: the rolling picture moves smoothly in a real X server although frames go to the
# screen at most once per display refresh. Screenshots taken one after the other while it rolls
# show the ellipse ever further right, at the pace of 100 ticks a second.
# Usage: tests/e2e/smooth_e2e.sh BUILD_DIR     Screenshots and logs stay in BUILD_DIR/e2e-smooth/
# (or in E2E_OUT when it is set).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
series=$build/tests/e2e/shot_series
out=${E2E_OUT:-$build/e2e-smooth}
e2e_name="smooth e2e"
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/checks.sh"

for tool in "$program" "$series"; do
    [ -x "$tool" ] || { echo "smooth e2e: $tool is not built" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"
end_session_on_exit

AREA="1006x417+0+0"  # the drawing area above the ground
FILL='rgb(255,255,208)'
SHOTS=8
GAP_MS=250  # between screenshots; the first run-off comes after 4.5 s of rolling
# The ellipse a=100, b=70 rolls off about 86.5 pixels of its rim per radian of t on average,
# and t advances 0.025 a tick: 216 pixels a second at 100 ticks a second.
SPEED=216

require "an X server with a window manager starts" xs_start "$out"
"$program" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]

# centre SHOT: the x of the middle of the ellipse's filled area, which is its centre's column.
centre() { box "$1" "$AREA" "$FILL" | awk '{print $1 + $3 / 2}'; }
drawn() { [ -n "$(centre "$1")" ]; }
require "the start frame is shown" shot_until start 30 drawn
start_x=$(centre start)

require "a click on Simulation" xs_click "$window" 776 525
# The series begins once the roll is under way.
moved() { awk -v a="$start_x" -v b="$(centre "$1")" 'BEGIN {exit !(b > a)}'; }
require "it starts to roll" shot_until started 30 moved
# Taken by a program of its own: a screenshot tool takes longer to start than the gap.
take_series() { "$series" "$window" "$SHOTS" "$GAP_MS" "$out/roll" >"$out/times.txt"; }
require "screenshots are taken while it rolls" take_series
xs=()
ms=()
while read -r i time; do
    convert "$out/roll$i.ppm" "$out/roll$i.png"
    ms+=("$time")
    xs+=("$(centre "roll$i")")
done <"$out/times.txt"

check "the ellipse is found in every screenshot" [ "${#xs[@]}" -eq "$SHOTS" ]
forward=1
for ((i = 1; i < SHOTS; i++)); do
    awk -v a="${xs[i - 1]}" -v b="${xs[i]}" 'BEGIN {exit !(b > a)}' || forward=0
done
check "each screenshot shows it further right than the one before" [ "$forward" = 1 ]
# Its centre swings back and forth by some 30 pixels about the rolled distance as it turns;
# over two seconds that is well inside a quarter of the way.
speed=$(awk -v x0="${xs[0]}" -v x1="${xs[SHOTS - 1]}" -v t0="${ms[0]}" -v t1="${ms[SHOTS - 1]}" \
    'BEGIN {printf "%.0f", (x1 - x0) / ((t1 - t0) / 1000)}')
echo "centres: ${xs[*]}"
echo "times (ms): ${ms[*]}"
check "it rolls at the pace of 100 ticks a second ($speed pixels a second, $SPEED expected)" \
    between "$speed" $((SPEED * 3 / 4)) $((SPEED * 5 / 4))

check_closes "$window"
finish
