#!/usr/bin/env bash
# End to end: pictures out of the real program. The export command line without any display,
# then, in a private X server, the drawing area's context menu saving a PNG (right click) and an
# SVG (Shift+F10) through the file dialog, the name typed in as a user would; last the window
# started with values under a dark desktop theme (Qt's GTK platform theme), its first frame the
# export of the same values and its strip legible.
# Usage: tests/e2e/export_e2e.sh BUILD_DIR. Screenshots, files and logs stay in BUILD_DIR/e2e-export/
# (or in E2E_OUT when it is set).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
grab_probe=$build/tests/e2e/keyboard_grabbed
out=${E2E_OUT:-$build/e2e-export}
e2e_name=export-e2e
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/checks.sh"

for tool in "$program" "$grab_probe"; do
    [ -x "$tool" ] || { echo "export e2e: $tool is not built" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"
end_session_on_exit

AREA=1006x497

# --- The command line, with no display at all --------------------------------------------

headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }

png_of_size() { [ "$(identify -format '%m %wx%h' "$1" 2>/dev/null)" = "PNG $2" ]; }
# svg_has FILE PATTERN...: every extended regular expression matches some line.
svg_has() {
    local file=$1 pattern
    shift
    for pattern; do grep -Eq -- "$pattern" "$file" || return 1; done
}
svg_is_whole() {
    head -n 1 "$1" | grep -q '^<?xml version="1.0"' && [ "$(tail -n 1 "$1")" = "</svg>" ] &&
        svg_has "$1" '^<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
}
# error_is EXPECTED CMD...: exit code 2, and on stderr exactly that line and the pointer to --help.
error_is() {
    local expected=$1 rc=0
    shift
    headless "$@" 2>"$out/stderr.txt" || rc=$?
    [ "$rc" -eq 2 ] &&
        [ "$(cat "$out/stderr.txt")" = "$expected"$'\n'"Try 'kurvolant --help' for more information." ]
}

check "--export writes the start frame as PNG without a display" headless --export "$out/cli-start.png"
check "  a PNG of the drawing area's size" png_of_size "$out/cli-start.png" "$AREA"
check "--export writes an SVG after 200 ticks" \
    headless --export "$out/cli-200.svg" --ticks 200 --size 800x450
check "  a whole SVG 1.1 document with the scene" svg_is_whole "$out/cli-200.svg"
check "  with ground, ellipse, trace and markers" svg_has "$out/cli-200.svg" \
    'viewBox="0 0 800 450"' '<path id="ground"' '<line id="ground-line"' \
    '<ellipse id="ellipse" .* rx="100" ry="70"' '<polyline id="trace"' '<text [^>]*>P</text>'
check "a value out of range is one line naming the option and its range, exit 2" \
    error_is "kurvolant: --d must be an integer from 0 to 160" --export "$out/x.png" --d 161
check "so is a value that is no integer" \
    error_is "kurvolant: --size must be WIDTHxHEIGHT, each an integer from 100 to 4096" \
    --export "$out/x.png" --size 1006x49.7
check "  and no file is left" [ ! -e "$out/x.png" ]

# --- The window's context menu, in a private X server ------------------------------------

require "an X server with a window manager starts" xs_start "$out"
# A home of its own: the dialog starts there, and a name typed wrongly cannot land elsewhere.
# The display comes as Qt's own option, not from the environment.
mkdir -p "$out/home"
HOME=$out/home env -u DISPLAY "$program" -display "$DISPLAY" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]

# The drawing area's pixels as on the screen, menus and dialogs over it included.
area_shot() {
    local origin
    origin=$(xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print "+" x "+" y}')
    timeout 10 import -window root -crop "$AREA$origin" +repage "$out/$1.png"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
same_pixels() { [ "$(differing "$1" "$2")" = 0 ]; }
other_area() { area_shot "$1" && [ "$(differing "$out/$1.png" "$out/$2.png")" != 0 ]; }
shown_start() { area_shot start && same_pixels "$out/start.png" "$out/cli-start.png"; }

check "the window's first frame is the command line's PNG, pixel for pixel" xs_wait 30 shown_start

# Run for a while and stop, so that the frame has a curve.
check "a click on Simulation" xs_click "$window" 776 525
rolled() { area_shot "$1" && [ "$(differing "$out/$1.png" "$out/start.png")" -gt 2000 ]; }
check "it rolls" xs_wait 30 rolled rolling
check "a click on Abbruch" xs_click "$window" 776 525
same_shots() { same_pixels "$out/$1.png" "$out/$2.png"; }
check "it stops" steady stopped stopped-again 30 same_shots area_shot

# save_through_menu HOW TITLE FILE: opens the menu (right click or Shift+F10), takes the entry
# (1 = PNG, 2 = SVG; the menu opens with its first entry selected), waits for the dialog titled
# TITLE and types FILE into it.
open_menu() {
    if [ "$1" = right-click ]; then
        xdotool mousemove --window "$window" 600 150 click 3
    else
        xdotool key --window "$window" shift+F10
    fi
}
dialog_titled() { timeout 30 xdotool search --sync --onlyvisible --name "^$1" 2>/dev/null | head -n 1; }
save_through_menu() {
    local how=$1 entry=$2 title=$3 file=$4 dialog
    open_menu "$how"
    xs_wait 30 other_area menu-open stopped || return 1
    # A menu is drawn before it holds the keyboard; keys sent before go to the window.
    local keys=() i
    for ((i = 1; i < entry; ++i)); do keys+=(Down); done
    menu_keys "${keys[@]}" Return || return 1
    dialog=$(dialog_titled "$title") && [ -n "$dialog" ] || return 1
    # Typing goes to the focused window: make that the dialog, once drawn, its file name field
    # focused with the suggested name selected.
    dialog_ready "$dialog" || return 1
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 15 "$file"
    xdotool key Return
    xs_wait 30 test -s "$file"
}

check "right click, Bild speichern …, a typed name: the PNG is written" \
    save_through_menu right-click 1 "Bild speichern" "$out/saved.png"
check "  a PNG of the drawing area's size" png_of_size "$out/saved.png" "$AREA"
area_shot after-png
check "  holding the frame as shown, pixel for pixel" same_pixels "$out/saved.png" "$out/after-png.png"
check "  which is the stopped frame, with its curve" same_pixels "$out/saved.png" "$out/stopped.png"

check "Shift+F10, Kurve als SVG speichern …, a typed name: the SVG is written" \
    save_through_menu shift-f10 2 "Kurve als SVG speichern" "$out/saved.svg"
check "  a whole SVG 1.1 document" svg_is_whole "$out/saved.svg"
check "  with the scene of the frame: ellipse, trace, markers" svg_has "$out/saved.svg" \
    'viewBox="0 0 1006 497"' '<ellipse id="ellipse" .* rx="100" ry="70"' \
    '<polyline id="trace"' '<text [^>]*>M</text>'
area_shot after-svg
check "saving changed nothing in the window" same_pixels "$out/after-svg.png" "$out/stopped.png"

check_closes "$window"

# --- The window with values, under a dark desktop theme ----------------------------------

values=(--a 130 --b 40 --d 150 --no-curve)
check "--export with values writes their start frame" headless --export "$out/cli-values.png" "${values[@]}"
# Qt's GTK platform theme (qt6-gtk-platformtheme) gives Qt GTK's dark palette.
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" -platform=xcb -style=Fusion \
    "${values[@]}" >"$out/program-dark.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 30 || true)
require "the window with values appears" [ -n "$window" ]
shown_values() { area_shot values && same_pixels "$out/values.png" "$out/cli-values.png"; }
check "its first frame is the command line's PNG of the same values, pixel for pixel" \
    xs_wait 30 shown_values

# grey SHOT GEOMETRY least|mean: the region's least or mean grey level, 0 (black) to 100.
grey() {
    local fx=minima
    [ "$3" = mean ] && fx=mean
    convert "$out/$1.png" -crop "$2" +repage -colorspace Gray -format "%[fx:int(100*$fx)]" info:
}
dark_text() { [ "$(grey dark "$1" least)" -lt 30 ]; }
labels_dark() { dark_text 80x16+16+517 && dark_text 80x16+200+517 && dark_text 88x16+384+517; }
check_boxes_dark() { dark_text 110x17+596+507 && dark_text 110x17+596+526; }
shot dark
check "the strip keeps its light grey" [ "$(convert "$out/dark.png" -format '%[pixel:p{5,500}]' info:)" = "srgb(240,240,240)" ]
check "the labels are dark on it" labels_dark
check "so are the check boxes' texts" check_boxes_dark
check "the fields follow the dark theme" [ "$(grey dark 10x10+332+521 mean)" -lt 30 ]

check_closes "$window"

finish
