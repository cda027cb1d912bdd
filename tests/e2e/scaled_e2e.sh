#!/usr/bin/env bash
# End to end at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): the real program in a private X
# server shows a frame drawn at device resolution, not a blown-up one, rests the ellipse on the
# ground, animates and closes. Usage: tests/e2e/scaled_e2e.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/e2e-scaled/ (or E2E_OUT) for a person to look at.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
out=${E2E_OUT:-$build/e2e-scaled}
source "$(dirname "$0")/xsession.sh"

[ -x "$program" ] || { echo "scaled e2e: $program is not built" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

e2e_name="scaled e2e"
source "$(dirname "$0")/checks.sh"
end_session_on_exit

# Device pixels of the client area at ratio 2: the designed 1006x560 doubled.
GROUND=834                # the contact row 417, doubled: first row of the ground line
SKY="2012x830+0+0"        # above the ground line
LEFT="480x830+0+0"        # where the start pose's ellipse stands
FILL='(255,255,208)'
BLUE='(0,0,255)'
BLACK='(0,0,0)'

# blocky SHOT GEOMETRY: pixels of the region that differ from the top-left pixel of their
# 2x2 block. A frame drawn at 1x and blown up by 2 has none.
blocky() {
    convert "$out/$1.png" -crop "$2" +repage "$out/$1-crop.png"
    convert "$out/$1-crop.png" -sample 50% -sample 200% "$out/$1-blocks.png"
    compare -metric AE "$out/$1-crop.png" "$out/$1-blocks.png" null: 2>&1 || true
}

ground_line_drawn() { [ "$(count "$1" 2012x1+0+$GROUND "$BLUE")" -gt 1500 ]; }

# --- The run -----------------------------------------------------------------------------

export XS_SCREEN=2400x1400x24
require "an X server with a window manager starts" xs_start "$out"

QT_SCALE_FACTOR=2 "$program" >"$out/program.log" 2>&1 &
app_pid=$!

window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]
check "its client area is 2012x1120 device pixels" [ "$(client_size)" = 2012x1120 ]
require "the start frame is shown" shot_until start 30 ground_line_drawn

outline_steps=$(count start "$LEFT" "$BLACK")
check "the outline is drawn ($outline_steps black pixels at the left)" [ "$outline_steps" -gt 1000 ]
sky_blocky=$(blocky start "$SKY")
echo "      pixels off the 2x2 grid of a blown-up frame: $sky_blocky"
check "crisp: the outline and markers do not come in 2x2 blocks" [ "$sky_blocky" -gt 500 ]
ground_line_thick() {
    [ "$(count "$1" 1000x4+1000+$GROUND "$BLUE")" -eq 4000 ] &&
        [ "$(count "$1" 1000x1+1000+$((GROUND - 1)) "$BLUE")" -eq 0 ] &&
        [ "$(count "$1" 1000x1+1000+$((GROUND + 4)) "$BLUE")" -eq 0 ]
}
nothing_below_stroke() {
    [ "$(count "$1" 600x120+0+$((GROUND + 2)) "$BLACK")" -eq 0 ] &&
        [ "$(count "$1" 600x120+0+$((GROUND + 2)) "$FILL")" -eq 0 ]
}
check "the ground line is 4 device rows thick, the rows above and below it are not blue" \
    ground_line_thick start
check "the ellipse touches the top row of the ground line near x=270" \
    [ "$(count start 41x1+250+$GROUND "$BLACK")" -gt 0 ]
check "and nothing of it reaches below its 2-pixel stroke" nothing_below_stroke start
start_fill_left=$(count start "$LEFT" "$FILL")

# "Simulation" at (720,16) 113x25 in the strip at y=497, in logical pixels; doubled here.
check "a click on Simulation" xs_click "$window" 1552 1050
rolled_right() {
    [ "$(count "$1" "$LEFT" "$FILL")" -lt $((start_fill_left / 2)) ] &&
        [ "$(count "$1" 1500x830+512+0 "$FILL")" -gt 20000 ]
}
check "the ellipse rolls to the right" shot_until rolling 30 rolled_right
check "it leaves a blue trace" [ "$(count rolling "$SKY" "$BLUE")" -gt 600 ]
rolling_blocky=$(blocky rolling "$SKY")
check "the rolling frame is crisp too ($rolling_blocky pixels off the 2x2 grid)" \
    [ "$rolling_blocky" -gt 500 ]

check_closes "$window"

finish
