#!/usr/bin/env bash
# End to end, as a user would: the real program in a private X server is looked at, started,
# stopped and closed. Usage: tests/e2e/window_e2e.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/e2e/ (or E2E_OUT) for a person to look at.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
out=${E2E_OUT:-$build/e2e}
e2e_name=e2e
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/checks.sh"

[ -x "$program" ] || { echo "e2e: $program is not built" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
end_session_on_exit

# --- Looking at screenshots --------------------------------------------------------------

# Drawing-area geometry, in the client area's pixels.
GROUND=417               # first row of the ground line, and the ellipse's contact row
AREA="1006x497+0+0"
SKY="1006x410+0+0"       # everything above the ground where the trace can run
FILL='rgb(255,255,208)'
BLUE='rgb(0,0,255)'
BLACK='rgb(0,0,0)'
WHITE='rgb(255,255,255)'
YELLOW='rgb(255,255,0)'

# pixel SHOT X Y: srgb(R,G,B) of one pixel.
pixel() { convert "$out/$1.png" -format "%[pixel:p{$2,$3}]" info:; }

is_colour() { [ "$(pixel "$1" "$2" "$3")" = "srgb(${4#rgb(}" ]; }
count_is() { [ "$(count "$1" "$2" "$3")" -eq "$4" ]; }
count_at_least() { [ "$(count "$1" "$2" "$3")" -ge "$4" ]; }
count_below() { [ "$(count "$1" "$2" "$3")" -lt "$4" ]; }
between() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }
all_of() {
    local shot=$1 colour=$2 geometry
    shift 2
    for geometry; do
        local w=${geometry%%x*} rest=${geometry#*x}
        count_is "$shot" "$geometry" "$colour" $((w * ${rest%%+*})) || return 1
    done
}
none_of() {
    local shot=$1 colour=$2 geometry
    shift 2
    for geometry; do count_is "$shot" "$geometry" "$colour" 0 || return 1; done
}
# Differing pixels of the drawing areas of two screenshots (the controls may blink).
area_diff() { compare -metric AE "$out/$1.png[$AREA]" "$out/$2.png[$AREA]" null: 2>&1 || true; }
same_area() { [ "$(area_diff "$1" "$2")" = 0 ]; }
other_area() { [ "$(area_diff "$1" "$2")" -gt 0 ] 2>/dev/null; }

# The outline, markers and spoke cover some of the area pi*a*b, never more than a tenth.
fill_area_fits() {
    local expected=$((314159 * $2 * $3 / 100000))
    between "$(count "$1" "$AREA" "$FILL")" $((expected * 9 / 10)) "$expected"
}

lowest_black_on_ground() {
    count_at_least "$1" 21x1+125+$GROUND "$BLACK" 1 && count_is "$1" 300x60+0+$((GROUND + 1)) "$BLACK" 0
}
ground_line_drawn() { is_colour "$1" 500 "$GROUND" "$BLUE"; }


# --- The run -----------------------------------------------------------------------------

require "an X server with a window manager starts" xs_start "$out"

"$program" >"$out/program.log" 2>&1 &
app_pid=$!

window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]
check "its client area is 1006x560" [ "$(client_size)" = 1006x560 ]
# Docks tie the window to its launcher by its class, the desktop entry's StartupWMClass.
startup_class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../data/org.kurvolant.Kurvolant.desktop")
check "its WM_CLASS is \"kurvolant\", \"$startup_class\", as the desktop entry says" \
    grep -qxF "WM_CLASS(STRING) = \"kurvolant\", \"$startup_class\"" \
    <<<"$(timeout 10 xprop -id "$window" WM_CLASS)"

# The start frame: the ellipse a=100, b=70 stands on the ground with its centre M at (135,347).
require "the start frame is shown" shot_until start 30 ground_line_drawn
check "the ground line is blue on rows 417 and 418, and only there" \
    all_of start "$BLUE" 1006x1+0+418 766x1+240+417
check "no pure blue on the rows just above and below it" \
    none_of start "$BLUE" 766x1+240+416 1006x1+0+419
check "the ellipse is filled inside" \
    all_of start "$FILL" 1x1+135+300 1x1+135+400 1x1+50+347 1x1+220+347 1x1+200+330
check "the filled area is that of a 100 by 70 ellipse" fill_area_fits start 100 70
check "outside the ellipse is white" \
    all_of start "$WHITE" 1x1+30+347 1x1+240+347 1x1+135+272 1x1+50+290
check "yellow markers at M, F and P" \
    all_of start "$YELLOW" 1x1+135+347 1x1+63+347 1x1+85+347
check "the ellipse touches the ground near x=135: black outline on row 417, none below" \
    lowest_black_on_ground start
check "the sky is white" all_of start "$WHITE" 1006x270+0+0 700x140+300+270
start_blue=$(count start "$SKY" "$BLUE")
start_fill_left=$(count start 240x417+0+0 "$FILL")

# "Simulation": Button1 at (720,16) 113x25 in the control strip at y=497; click its middle.
check "a click on Simulation" xs_click "$window" 776 525
# A slow machine may take longer to roll far enough; the check is that it rolls right.
rolled_right() {
    count_below "$1" 240x417+0+0 "$FILL" $((start_fill_left / 2)) &&
        count_at_least "$1" 746x417+260+0 "$FILL" 5000
}
check "the ellipse rolls to the right" shot_until rolling 30 rolled_right
check "it leaves a blue trace above the ground" \
    count_at_least rolling "$SKY" "$BLUE" $((start_blue + 100))

check "a second click, now on Abbruch" xs_click "$window" 776 525
check "it stopped: the drawing area is the same in two screenshots 300 ms apart" \
    steady stopped1 stopped2 30 same_area
check "and it is not the start frame" other_area start stopped2

# --- The keys: a click gives the drawing the keyboard; its keys, the presenter remote's -------
# (Page Down, Page Up) among them, step the roll, and each moment is the `--ticks k` export's
# frame. F8 starts and stops from a field too. Real key events, to the focused window.
for k in 0 61 62 63; do
    "$program" --export "$out/ticks$k.png" --ticks $k 2>>"$out/program.log"
done
# matches REF SHOT: the drawing area of SHOT is REF's frame, pixel for pixel.
matches() { same_area "$1" "$2"; }
keys() { xdotool key --delay 30 "$@"; }

# "Zurücksetzen": Button2 at (848,16) 113x25 in the strip: a roll from the start pose.
check "a click on Zurücksetzen shows the start pose, the --ticks 0 frame" \
    eval 'xs_click "$window" 904 525 && shot_until reset 30 matches ticks0'
check "a click on the drawing, then Right 63 times: the vertex pose of --ticks 63" \
    eval 'xs_click "$window" 500 100 && keys $(printf "Right %.0s" $(seq 63)) &&
        shot_until right63 30 matches ticks63'
check "Left: one tick back, --ticks 62" eval 'keys Left && shot_until left 30 matches ticks62'
check "the remote's Page Down: one tick forward, --ticks 63" \
    eval 'keys Next && shot_until page_down 30 matches ticks63'
check "the remote's Page Up twice: --ticks 61" \
    eval 'keys Prior Prior && shot_until page_up 30 matches ticks61'
check "Home: back to moment 0" eval 'keys Home && shot_until home 30 matches ticks0'
# The slip the click guards against: Space, then 7, on the picture. The 7 must not reach field a.
check "Space on the drawing starts the roll" \
    eval 'keys space && shot_until space_rolling 30 other_area ticks0'
check "7 and Space again: stopped" \
    eval 'keys 7 space && steady space_stopped1 space_stopped2 30 same_area'
check "Home then shows the start pose of a = 100: the 7 went nowhere" \
    eval 'keys Home && shot_until after_seven 30 matches ticks0'
# Field a: Edit1 at (112,16) 49x24 in the strip.
check "a click into field a, then F8: the roll runs" \
    eval 'xs_click "$window" 136 525 && keys F8 && shot_until f8_rolling 30 other_area ticks0'
check "F8 again, still in the field: stopped" \
    eval 'keys F8 && steady f8_stopped1 f8_stopped2 30 same_area'

check_closes "$window"

finish
