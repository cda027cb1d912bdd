#!/usr/bin/env bash
# End to end at 200 % on a 1280x1024 screen (QT_SCALE_FACTOR=2: 640x512 logical pixels), the
# real program in a private X server with a window manager:
# (a) the whole window fits the screen with every control on it; typing into a field, clicking
#     "Simulation" (twice: start, stop) and "Zurücksetzen" work;
# (b) F11 makes the window cover the screen: the strip across the bottom, above it the same scene
#     scaled to fit, centred, white around, pixel for pixel what `kurvolant --export --scale S`
#     draws of the same values; Escape gives the window back its size and place;
# (c) at 100 % the full-screen scene takes a scale of its own (not the screen's ratio), still
#     pixel for pixel the export's;
# (d) the window manager offers maximise, and the maximised window shows the scene scaled as in
#     full screen; restored, the window has its size again.
# Usage: tests/e2e/fullscreen_e2e.sh BUILD_DIR. Screenshots stay in BUILD_DIR/e2e-fullscreen/
# (or in E2E_OUT when it is set).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
out=${E2E_OUT:-$build/e2e-fullscreen}
here=$(dirname "$0")
e2e_name="fullscreen e2e"
source "$here/xsession.sh"
source "$here/checks.sh"

[ -x "$program" ] || { echo "fullscreen e2e: $program is not built" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
end_session_on_exit

FILL='rgb(255,255,208)'
PANEL='rgb(240,240,240)'
WHITE='rgb(255,255,255)'
FOCUS='rgb(34,87,128)'  # the focus outline around the focused control (the strip's, window/form1.cpp)
RATIO=2


# frame_on_screen: the window, frame and title bar included, lies inside the screen.
frame_on_screen() {
    local cx cy cw ch l r t b
    read -r cx cy cw ch <<<"$(client)"
    read -r l r t b <<<"$(extents)"
    echo "      frame $((cw + l + r))x$((ch + t + b))+$((cx - l))+$((cy - t)) on a ${SCREEN_W}x$SCREEN_H screen"
    [ $((cx - l)) -ge 0 ] && [ $((cy - t)) -ge 0 ] && [ $((cx + cw + r)) -le "$SCREEN_W" ] &&
        [ $((cy + ch + b)) -le "$SCREEN_H" ]
}

# strip_top SHOT: the first row of the strip, the rows at the bottom in the panel's colour down
# the left edge.
strip_top() {
    rows_of "$1" 1 "$PANEL" | awk 'NR == 1 || $1 != prev + 1 {start = $1} {prev = $1} END {print start}'
}

# inside X Y W H W_ALL H_ALL TOP: the rectangle lies in the strip (from row TOP) of a client
# area W_ALL x H_ALL, a pixel to spare on every side.
inside() {
    [ "$1" -ge 1 ] && [ "$2" -ge $(($7 + 1)) ] && [ $(($1 + $3)) -le $(($5 - 1)) ] &&
        [ $(($2 + $4)) -le $(($6 - 1)) ]
}

# fit_scale SPACE_W SPACE_H RATIO SCENE_W SCENE_H: FitSceneScale (layout/scene_fit.h) in awk:
# the largest multiple of 1/64 in [1/4, 4] at which ceil(scene * scale) fits the space's device
# pixels.
fit_scale() {
    awk -v sw="$1" -v sh="$2" -v r="$3" -v w="$4" -v h="$5" '
        function fl(v) { return v == int(v) ? v : (v < 0 ? int(v) - 1 : int(v)) }
        function ce(v) { return v == int(v) ? v : (v > 0 ? int(v) + 1 : int(v)) }
        BEGIN {
            dw = fl(sw * r); dh = fl(sh * r)
            q = dw / w < dh / h ? dw / w : dh / h
            s = fl(q * 64); if (s < 16) s = 16; if (s > 256) s = 256
            while (s > 16 && (ce(w * s / 64) > dw || ce(h * s / 64) > dh)) s--
            printf "%.6f\n", s / 64
        }' | sed -e 's/0*$//' -e 's/\.$//'
}

ceil_times() { awk -v a="$1" -v s="$2" 'BEGIN { v = a * s; print (v == int(v)) ? v : int(v) + 1 }'; }

fill_in() { count "$1" "$2" "$FILL"; }
shot_has_fill() { shot "$1" && [ "$(fill_in "$1" "400x400+0+200")" -gt 1000 ]; }
# differing A B GEOMETRY: how many pixels of the region differ between two screenshots.
differing() {
    convert "$out/$1.png" -crop "$3" +repage -alpha off "$out/$1-area.png"
    convert "$out/$2.png" -crop "$3" +repage -alpha off "$out/$2-area.png"
    compare -metric AE "$out/$1-area.png" "$out/$2-area.png" null: 2>&1 || true
}

# scene_is_export SHOT RATIO W0 H0 EXPORT_OPTIONS...: in a full-screen screenshot, the scene's
# frame at the scale that fits the drawing area above the strip, centred, is the export of the
# same values at that scale, and the rest of the area is white.
scene_is_export() {
    local shot=$1 ratio=$2 w0=$3 h0=$4 top s fw fh ox oy diff size
    shift 4
    top=$(strip_top "$shot")
    echo "      full screen: strip from row $top, $((SCREEN_H - top)) rows high"
    check "$shot: the strip sits at the bottom across the screen" eval \
        "[ \"\$(count $shot ${SCREEN_W}x1+0+$top '$PANEL')\" -gt $((SCREEN_W * 9 / 10)) ]"
    s=$(fit_scale $((SCREEN_W / ratio)) $((top / ratio)) "$ratio" "$w0" "$h0")
    fw=$(ceil_times "$w0" "$s")
    fh=$(ceil_times "$h0" "$s")
    ox=$(((SCREEN_W - fw) / 2))
    oy=$(((top - fh) / 2))
    echo "      scale $s: the ${w0}x$h0 scene's frame ${fw}x$fh at $ox,$oy of a ${SCREEN_W}x$top drawing area"
    convert "$out/$shot.png" -crop "${fw}x${fh}+$ox+$oy" +repage -alpha off "$out/$shot-scene.png"
    check "$shot: the export of the same values at scale $s is written" \
        "$program" --export "$out/$shot-export.png" "$@" --size "${w0}x$h0" --scale "$s"
    size=$(identify -format %wx%h "$out/$shot-export.png" 2>/dev/null || true)
    check "$shot: it is ${fw}x$fh (got $size)" [ "$size" = "${fw}x$fh" ]
    convert "$out/$shot-export.png" -alpha off "$out/$shot-export-rgb.png"
    diff=$(compare -metric AE "$out/$shot-scene.png" "$out/$shot-export-rgb.png" \
        "$out/$shot-diff.png" 2>&1 || true)
    echo "      pixels differing between the shown scene and the export: $diff"
    check "$shot: the shown scene is the export, pixel for pixel" [ "$diff" = 0 ]
    local g r total=0 want=0
    for g in "${SCREEN_W}x${oy}+0+0" "${SCREEN_W}x$((top - oy - fh))+0+$((oy + fh))" \
        "${ox}x${fh}+0+$oy" "$((SCREEN_W - ox - fw))x${fh}+$((ox + fw))+$oy"; do
        r=${g%%+*}
        [ "${r%x*}" -gt 0 ] && [ "${r#*x}" -gt 0 ] || continue
        total=$((total + $(count "$shot" "$g" "$WHITE")))
        want=$((want + ${r%x*} * ${r#*x}))
    done
    echo "      white around the scene: $total of $want pixels"
    check "$shot: the rest of the drawing area is white" [ "$total" -eq "$want" ]
}

# --- (a) The window at 200 % --------------------------------------------------------------

SCREEN_W=1280
SCREEN_H=1024
export XS_SCREEN=${SCREEN_W}x${SCREEN_H}x24
require "an X server ($XS_SCREEN) with a window manager starts" xs_start "$out"

QT_SCALE_FACTOR=$RATIO "$program" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]
require "the start frame is shown" xs_wait 30 shot_has_fill start
read -r CX CY W H <<<"$(client)"
echo "      client area ${W}x$H at $CX,$CY"
check "the whole window, title bar included, is on the screen" frame_on_screen
ST=$(strip_top start)
echo "      control strip from row $ST, $((H - ST)) rows high"
check "the strip is taller than the designed band: its groups flow into rows" \
    [ $((H - ST)) -gt $((63 * RATIO + 1)) ]
# The scene: the drawing area's logical size when the window was made.
W0=$((W / RATIO))
H0=$((ST / RATIO))
echo "      scene ${W0}x$H0 logical pixels"

# Edit1 has the focus with its text selected: "120" replaces it, the ellipse grows.
start_fill=$(fill_in start "${W}x${ST}+0+0")
check "typing 120 into Halbachse a" xdotool type --window "$window" --delay 50 120
typed_more() { [ "$(fill_in "$1" "${W}x${ST}+0+0")" -gt $((start_fill * 11 / 10)) ]; }
check "the ellipse grows with a = 120" xs_wait 30 shot_and_test typed typed_more

# Every control that takes the focus, in tab order, is inside the strip, on screen.
names=(Edit1 Edit2 Edit3 CheckBox1 CheckBox3 Button1 Button2)
boxes=()
focus_box() { box "$1" "${W}x$((H - ST))+0+$ST" "$FOCUS"; }
# focus_moved SHOT: the focus outline is shown, and not where it was ($previous_focus).
focus_moved() {
    local b
    b=$(focus_box "$1")
    [ -n "$b" ] && [ "$b" != "$previous_focus" ]
}
for i in "${!names[@]}"; do
    [ "$i" -eq 0 ] || xdotool key --window "$window" Tab
    previous_focus=
    [ "$i" -eq 0 ] || previous_focus=${boxes[i - 1]}
    xs_wait 20 shot_and_test "focus-${names[i]}" focus_moved || true
    b=$(focus_box "focus-${names[i]}")
    boxes+=("${b:-0 0 0 0}")
    echo "      ${names[i]}: ${b:-no focus outline}"
    check "${names[i]} is inside the strip, on screen" eval "[ -n \"$b\" ] && inside $b $W $H $ST"
done

centre_of() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}
read -r SIM_X SIM_Y <<<"$(centre_of "${boxes[5]}")"
read -r RESET_X RESET_Y <<<"$(centre_of "${boxes[6]}")"
left_before=$(fill_in typed "$((W / 3))x${ST}+0+0")
check "a click on Simulation" xs_click "$window" "$SIM_X" "$SIM_Y"
rolled_right() {
    [ "$(fill_in "$1" "$((W / 3))x${ST}+0+0")" -lt $((left_before / 2)) ] &&
        [ "$(fill_in "$1" "$((W * 2 / 3))x${ST}+$((W / 3))+0")" -gt 1000 ]
}
check "the ellipse rolls to the right" xs_wait 30 shot_and_test rolling rolled_right
check "a second click on it (Abbruch) stops the roll" xs_click "$window" "$SIM_X" "$SIM_Y"
same_area() { [ "$(differing "$1" "$2" "${W}x${ST}+0+0")" = 0 ]; }
check "the roll stands still" steady stopped-1 stopped-2 30 same_area
check "a click on Zurücksetzen" xs_click "$window" "$RESET_X" "$RESET_Y"
back_at_start() { [ "$(differing "$1" typed "${W}x${ST}+0+0")" = 0 ]; }
check "the drawing area is the start pose again, as after typing" \
    xs_wait 30 shot_and_test reset back_at_start

# --- (b) Full screen ----------------------------------------------------------------------

check "F11" xdotool key --window "$window" F11
covers_screen() { [ "$(client)" = "0 0 $SCREEN_W $SCREEN_H" ]; }
check "the window covers the screen" xs_wait 30 covers_screen
# Drawn at its new size: the picture above the strip (where a caret may blink) no longer changes.
same_scene() {
    local top
    top=$(strip_top "$1")
    [ -n "$top" ] && [ "$(differing "$1" "$2" "$(client | awk '{print $3}')x${top}+0+0")" = 0 ]
}
steady full full-again 30 same_scene || true
scene_is_export full $RATIO "$W0" "$H0" --a 120

check "Escape" xdotool key --window "$window" Escape
restored() { [ "$(client)" = "$CX $CY $W $H" ]; }
check "the window has its size and place again (${W}x$H at $CX,$CY; got $(client | tr ' ' ,))" \
    xs_wait 30 restored
same_as_reset() { [ "$(differing "$1" reset "${W}x${ST}+0+0")" = 0 ]; }
check "and shows the same drawing area as before" shot_until restored 30 same_as_reset

check_closes "$window"

# --- (c) Full screen at 100 % ------------------------------------------------------------

"$program" >"$out/program-100.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "100 %: the window appears" [ -n "$window" ]
require "100 %: the start frame is shown" xs_wait 30 shot_has_fill start-100
read -r CX CY W H <<<"$(client)"
ST=$(strip_top start-100)
check "100 %: the designed window (${W}x$H, strip from row $ST)" [ "$W $H $ST" = "1006 560 497" ]
check "100 %: F11" xdotool key --window "$window" F11
check "100 %: the window covers the screen" xs_wait 30 covers_screen
steady full-100 full-100-again 30 same_scene || true
scene_is_export full-100 1 "$W" "$ST"
# The strip at 1280 wide is the designed band: "Simulation" at (720,16) 113x25 in it.
FULL_ST=$(strip_top full-100)
full_left=$(fill_in full-100 "640x${FULL_ST}+0+0")
check "100 %: a click on Simulation in full screen" xs_click "$window" 776 $((FULL_ST + 28))
rolled_in_full() {
    [ "$(fill_in "$1" "640x${FULL_ST}+0+0")" -lt $((full_left / 2)) ] &&
        [ "$(count "$1" "1280x${FULL_ST}+0+0" 'rgb(0,0,255)')" -gt 2000 ]
}
check "100 %: the ellipse rolls on in the scaled scene, leaving its trace" \
    xs_wait 30 shot_and_test full-100-rolling rolled_in_full
check "100 %: Escape" xdotool key --window "$window" Escape
check "100 %: the window has its size and place again" xs_wait 30 restored
start_left=$(fill_in start-100 "335x${ST}+0+0")
# went_on SHOT: away from the start, and other than the screenshot before.
went_on() {
    local moved=0
    [ -e "$out/$1-a.png" ] && [ "$(differing "$1-a" "$1" "${W}x${ST}+0+0")" -gt 0 ] && moved=1
    mv "$out/$1.png" "$out/$1-a.png"
    [ "$moved" = 1 ] && [ "$(fill_in "$1-a" "335x${ST}+0+0")" -lt $((start_left / 2)) ]
}
check "100 %: and the roll goes on in it, away from the start" shot_until back-100 30 went_on
check_closes "$window"

# --- (d) Maximised ----------------------------------------------------------------------

"$program" >"$out/program-max.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "maximise: the window appears" [ -n "$window" ]
require "maximise: the start frame is shown" xs_wait 30 shot_has_fill start-max
read -r CX CY W H <<<"$(client)"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
echo "      ${actions#*= }"
check "the window manager offers maximise" grep -q MAXIMIZE_HORZ <<<"$actions"
check "a request to maximise" wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
maximised() {
    local x y w h
    read -r x y w h <<<"$(client)"
    xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && [ "$w" -gt 1006 ]
}
check "the window is maximised" xs_wait 30 maximised
steady max max-again 30 same_scene || true
read -r MX MY MW MH <<<"$(client)"
echo "      maximised client area ${MW}x$MH at $MX,$MY"
# The client area as the screen of the full-screen checks.
saved_w=$SCREEN_W saved_h=$SCREEN_H
SCREEN_W=$MW SCREEN_H=$MH
scene_is_export max 1 1006 497
SCREEN_W=$saved_w SCREEN_H=$saved_h
check "a request to restore" wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
check "the window has its size and place again" xs_wait 30 restored
same_as_start_max() { [ "$(differing "$1" start-max "1006x497+0+0")" = 0 ]; }
check "and shows the designed drawing area again" \
    xs_wait 30 shot_and_test max-restored same_as_start_max
check_closes "$window"
finish
