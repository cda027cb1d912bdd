#!/usr/bin/env bash
# End to end: the real window in English (--lang en) and switched back to German through its
# menu, in a private X server. It opens at the design size with the same first frame as in
# German and other texts in its strip; it rolls and stops by its buttons; its dialogs carry
# English titles; the menu's "Sprache / Language" brings the German strip back pixel for pixel
# while the frame stays. --lang qps (the pseudo-language) opens too; an unknown language is a
# usage error in English. Usage: tests/e2e/language_e2e.sh BUILD_DIR
# Screenshots and logs stay in BUILD_DIR/e2e-language/ (or E2E_OUT).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
grab_probe=$build/tests/e2e/keyboard_grabbed
out=${E2E_OUT:-$build/e2e-language}
e2e_name="language e2e"
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/checks.sh"

for tool in "$program" "$grab_probe"; do
    [ -x "$tool" ] || { echo "language e2e: $tool is not built" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"
end_session_on_exit

AREA="1006x497+0+0"
STRIP="1006x63+0+497"
# The strip's texts without the fields, whose caret blinks: the labels, check boxes and buttons.
TEXTS=(94x63+16+497 94x63+200+497 94x63+384+497 430x63+576+497)
FILL='rgb(255,255,208)'
FOCUS='rgb(34,87,128)'  # the focus outline around the focused control (the strip's, window/form1.cpp)

# diff_of SHOT1 SHOT2 REGION: how many pixels of the region differ.
diff_of() { compare -metric AE "$out/$1.png[$3]" "$out/$2.png[$3]" null: 2>&1 || true; }
same() {
    local region
    for region in "${@:3}"; do [ "$(diff_of "$1" "$2" "$region")" = 0 ] || return 1; done
}
differ() { [ "$(diff_of "$1" "$2" "$3")" -gt 0 ] 2>/dev/null; }
drawn() { [ "$(count "$1" 240x417+0+0 "$FILL")" -gt 1000 ]; }
rolled() { [ "$(count "$1" 240x417+0+0 "$FILL")" -lt "$start_fill_left" ]; }
titled() { timeout 30 xdotool search --sync --onlyvisible --name "^$1" 2>/dev/null | head -n 1; }

# open LANG NAME: the program with --lang LANG (none: no option) until its first frame is shown.
open() {
    local lang=$1
    "$program" ${lang:+--lang "$lang"} >"$out/program-$2.log" 2>&1 &
    app_pid=$!
    window=$(xs_find_window Kurvolant 30 || true)
    [ -n "$window" ] && xs_wait 30 shot_and_test "$2" drawn
}

require "an X server with a window manager starts" xs_start "$out"

require "the window opens in German" open "" german
start_fill_left=$(count german 240x417+0+0 "$FILL")
check_closes "$window"

require "the window opens with --lang en" open en english
check "its client area is 1006x560" [ "$(client_size)" = 1006x560 ]
check "its first frame is the German one" same german english "$AREA"
check "its strip says other things" differ german english "$STRIP"

# "Start" sits where "Simulation" does.
check "a click on Start" xs_click "$window" 776 525
check "the ellipse rolls" xs_wait 30 shot_and_test rolling rolled
check "a second click, on Stop" xs_click "$window" 776 525
button_changed() { differ rolling "$1" 113x25+720+513; }
check "the button reads otherwise while stopped than while running" \
    shot_until stopped 30 button_changed

check "Ctrl+S opens a dialog titled \"Save picture\"" \
    bash -c 'timeout 30 xdotool windowfocus --sync "$0" >/dev/null && xdotool key ctrl+s' "$window"
dialog=$(titled "Save picture")
check "the dialog's title is English" [ -n "$dialog" ]
# escape_dialog: Escape to the dialog once it has the keyboard; looked up anew each time, as a
# window found while the dialog is being shown may be replaced.
escape_dialog() {
    local d
    d=$(titled "Save picture") && [ -n "$d" ] && dialog_ready "$d" 2>/dev/null && xdotool key Escape
}
check "Escape closes it" eval 'xs_wait 30 escape_dialog && xs_wait 30 window_gone "Save picture"'

# The focus back in the first field, as at the start (Button1, Button2, the area, the field).
xdotool key --window "$window" --delay 100 Tab Tab Tab
start_focus=$(box english "$STRIP" "$FOCUS")
focus_as_at_start() { [ -n "$start_focus" ] && [ "$(box "$1" "$STRIP" "$FOCUS")" = "$start_focus" ]; }
check "Tab brings the focus back to the first field" shot_until before_switch 30 focus_as_at_start
# The menu by keyboard, from its end: quit, about, then the language entry (the entries above it
# are enabled or not as the roll stands).
xdotool mousemove --window "$window" 600 150 click 3
menu_shown() { differ before_switch "$1" "$AREA"; }
check "a right click opens the menu" shot_until menu 30 menu_shown
check "its entries are taken by key" menu_keys Up Up Up Right Return
# The menu gone and the strip German again; when it never comes the checks say which part failed.
switched() { same before_switch "$1" "$AREA" && same german "$1" "${TEXTS[@]}"; }
shot_until switched 30 switched || true
check "\"Deutsch\" in the menu keeps the frame" same before_switch switched "$AREA"
check "and brings back the German texts, pixel for pixel" same german switched "${TEXTS[@]}"
check_closes "$window"

require "the window opens in the pseudo-language" open qps pseudo
check "its strip is neither the German nor the English one" \
    bash -c 'differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" -gt 0 ] 2>/dev/null; }
             differ "$0/pseudo.png[$1]" "$0/german.png[$1]" && differ "$0/pseudo.png[$1]" "$0/english.png[$1]"' \
    "$out" "$STRIP"
check_closes "$window"

rc=0
message=$("$program" --lang fr 2>&1) || rc=$?
check "--lang fr is a usage error (exit 2)" [ "$rc" -eq 2 ]
check "said in English" [ "$message" = "kurvolant: --lang must be de or en
Try 'kurvolant --help' for more information." ]

finish
