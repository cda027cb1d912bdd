#!/usr/bin/env bash
# End to end: animations saved from the real window in a private X server while it rolls. Right
# click, "Animation speichern …", a name typed into the file dialog: a GIF whose first and last
# frames are the command line's PNGs of the same ticks; Ctrl+Shift+A: an MP4 that ffprobe reads
# as H.264 at 50 frames per second, its first frame close to the PNG; "Abbrechen" in the progress
# dialog: no file; the close button and Ctrl+Q during a save: a question, Escape keeps the save,
# "Abbrechen und beenden" cancels it (no file) and closes the window. Meanwhile the window goes
# on rolling: its ticks and the frames it shows during each save are counted and the ticks per
# second printed, beside those before any save.
# Usage: tests/e2e/animation_e2e.sh BUILD_DIR. Files and logs stay in BUILD_DIR/e2e-animation/
# (or in E2E_OUT when it is set).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
driver=$build/tests/e2e/kurvolant_pass_probe
grab_probe=$build/tests/e2e/keyboard_grabbed
out=${E2E_OUT:-$build/e2e-animation}
e2e_name="animation e2e"
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/checks.sh"

for tool in "$program" "$driver" "$grab_probe"; do
    [ -x "$tool" ] || { echo "animation e2e: $tool is not built" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out/home" "$out/saved" "$out/cancel"
probe_pid=
hogs=()
# Busy loops on every core at the normal priority hold the recording (at a lower one) back for
# the few seconds of questions, so that they come while it runs however fast the machine.
start_hogs() {
    local i
    for i in $(seq "$(nproc)"); do
        (while :; do :; done) &
        hogs+=("$!")
    done
}
stop_hogs() {
    [ ${#hogs[@]} -gt 0 ] || return 0
    kill "${hogs[@]}" 2>/dev/null || true
    wait "${hogs[@]}" 2>/dev/null || true
    hogs=()
}
cleanup() {
    stop_hogs
    stop_program "$probe_pid"
    xs_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

FRAMES=229  # a whole default roll: 457 ticks, every second pass
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }

# ask COMMAND: the window's one-line answer (see tests/e2e/pass_probe.cpp).
ask() {
    local line
    echo "$1" >&"${PROBE[1]}"
    read -r -t 5 line <&"${PROBE[0]}" || line=none
    echo "$line"
}
saves_ended() { local s; read -r -a s <<<"$(ask saves)"; echo "${s[1]:-0}"; }
saves_started() { local s; read -r -a s <<<"$(ask saves)"; echo "${s[0]:-0}"; }
started_more_than() { [ "$(saves_started)" -gt "$1" ]; }
ended_more_than() { [ "$(saves_ended)" -gt "$1" ]; }

dialog_titled() { timeout 30 xdotool search --sync --onlyvisible --name "^$1" 2>/dev/null | head -n 1; }

# open_save_dialog HOW: "Animation speichern …" from the menu (right click) or by Ctrl+Shift+A;
# prints the file dialog's window.
open_save_dialog() {
    if [ "$1" = right-click ]; then
        xdotool mousemove --window "$window" 600 150 click 3
        # The menu opens with its first entry selected: the fourth is three down.
        menu_keys Down Down Down Return || return 1
    else
        timeout 30 xdotool windowfocus --sync "$window" >/dev/null || return 1
        xdotool key ctrl+shift+a
    fi
    dialog_titled "Animation speichern"
}

# type_name DIALOG FILE: the name typed into the file dialog's field, as a user would.
type_name() {
    dialog_ready "$1" || return 1
    xdotool key --window "$1" ctrl+a
    xdotool type --delay 15 "$2"
    xdotool key Return
}

# save HOW FILE: a whole save, from the menu to the progress dialog's end.
save() {
    local before dialog
    before=$(saves_ended)
    dialog=$(open_save_dialog "$1") && [ -n "$dialog" ] || return 1
    type_name "$dialog" "$2" || return 1
    xs_wait 120 ended_more_than "$before"
}

# during_save LABEL: the last save's figures; true when the window ticked and showed frames.
during_save() {
    local s rate
    read -r -a s <<<"$(ask saves)"
    rate=$(awk -v t="${s[2]}" -v ms="${s[3]}" 'BEGIN {printf "%.1f", (ms > 0) ? 1000 * t / ms : 0}')
    echo "      $1: the save took ${s[3]} ms; the window ran ${s[2]} ticks ($rate per second)" \
        "and showed ${s[4]} frames meanwhile"
    [ "${s[2]}" -gt 0 ] && [ "${s[4]}" -gt 0 ]
}

# ffprobe_of FILE: codec, pixel format, size, rate and counted frames of its first stream.
ffprobe_of() {
    ffprobe -v error -count_frames -select_streams v:0 -show_entries \
        stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$1"
}
# frame_of FILE K PNG: frame K (from 0) as FFmpeg decodes it, the drawing area's size.
frame_of() {
    ffmpeg -v error -y -i "$1" -vf "select=eq(n\\,$2),crop=1006:497:0:0" -frames:v 1 \
        -pix_fmt rgb24 "$3"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
same_pixels() { [ "$(differing "$1" "$2")" = 0 ]; }
psnr_at_least() {
    local db
    db=$(compare -metric PSNR "$1" "$2" null: 2>&1 || true)
    echo "      PSNR $db dB"
    awk -v db="$db" -v min="$3" 'BEGIN {exit !(db == "inf" || db + 0 >= min)}'
}

check "the command line writes the start frame" headless --export "$out/start.png"
check "  and the frame of the last recorded tick" \
    headless --export "$out/last.png" --ticks $(((FRAMES - 1) * 2))

require "an X server with a window manager starts" xs_start "$out"
# A home of its own: the dialog starts there, and a name typed wrongly cannot land elsewhere.
coproc PROBE { HOME=$out/home "$driver" 2>"$out/probe.log"; }
probe_pid=$PROBE_PID
window=$(xs_find_window Kurvolant 30 || true)
require "the window titled Kurvolant appears" [ -n "$window" ]
FILL='rgb(255,255,208)'
drawn() { [ "$(count "$1" 240x417+0+0 "$FILL")" -gt 1000 ]; }
require "the start frame is shown" shot_until window-start 30 drawn

require "a click on Simulation" xs_click "$window" 776 525
# ticks_past N: the window has ticked more than N times.
ticks_past() { local t; read -r t _ <<<"$(ask ticks)"; [ "${t:-0}" -gt "$1" ] 2>/dev/null; }
xs_wait 30 ticks_past 0 || true
read -r t0 ms0 <<<"$(ask ticks)"
# A second's worth at 100 ticks a second, for the figure beside those during the saves.
xs_wait 30 ticks_past $((t0 + 100)) || true
read -r t1 ms1 <<<"$(ask ticks)"
echo "      before any save: $((t1 - t0)) ticks in $((ms1 - ms0)) ms" \
    "($(awk -v t=$((t1 - t0)) -v ms=$((ms1 - ms0)) 'BEGIN {printf "%.1f", 1000 * t / ms}') per second)"
check "the window rolls" [ "$t1" -gt "$t0" ]

gif=$out/saved/rolle.gif
check "right click, Animation speichern …, a typed name: the GIF is saved" save right-click "$gif"
check "  the window rolled on meanwhile" during_save GIF
check "  a GIF of $FRAMES frames of the drawing area's size" \
    [ "$(ffprobe_of "$gif")" = "gif,1006,497,bgra,50/1,$FRAMES" ]
# frame_is FILE K NAME REFERENCE: frame K of FILE, kept as NAME.png, equals REFERENCE.png.
frame_is() { frame_of "$1" "$2" "$out/$3.png" && same_pixels "$out/$3.png" "$out/$4.png"; }
check "  its first frame is the command line's start frame, pixel for pixel" \
    frame_is "$gif" 0 gif-first start
check "  its last frame the one of the last tick recorded" \
    frame_is "$gif" $((FRAMES - 1)) gif-last last

mp4=$out/saved/rolle.mp4
check "Ctrl+Shift+A, a typed name: the MP4 is saved" save ctrl-shift-a "$mp4"
check "  the window rolled on meanwhile" during_save MP4
check "  H.264 in yuv420p at 50 frames per second, $FRAMES frames" \
    [ "$(ffprobe_of "$mp4")" = "h264,1006,498,yuv420p,50/1,$FRAMES" ]
first_close() { frame_of "$mp4" 0 "$out/mp4-first.png" && psnr_at_least "$out/mp4-first.png" "$out/start.png" 35; }
check "  its first frame within 35 dB of the start frame" first_close

# Abbrechen as soon as the progress dialog shows: a WebM takes the longest to record.
cancel_save() {
    local before ended file_dialog progress
    before=$(saves_started)
    ended=$(saves_ended)
    file_dialog=$(open_save_dialog right-click) && [ -n "$file_dialog" ] || return 1
    type_name "$file_dialog" "$out/cancel/rolle.webm" || return 1
    xs_wait 30 started_more_than "$before" || return 1
    progress=$(xdotool search --onlyvisible --name "^Animation speichern" | grep -vx "$file_dialog" | head -n 1)
    [ -n "$progress" ] || return 1
    timeout 30 xdotool windowfocus --sync "$progress" || return 1
    xdotool key Escape
    xs_wait 30 ended_more_than "$ended"
}
check "Abbrechen in the progress dialog ends the save" cancel_save
# The dialog goes at once; the recording stops after the frame it is encoding, which on a busy
# machine takes a while, and then removes its temporary file.
cancel_empty() { [ -z "$(ls -A "$out/cancel")" ]; }
check "  and leaves no file, not even a temporary one" xs_wait 20 cancel_empty

# Closing during a save asks first (dialog titled "Beenden"): Escape keeps the save and the
# window; Ctrl+Q and "Abbrechen und beenden" (its key A) cancel the save and close the window.
question_gone() { [ -z "$(xdotool search --onlyvisible --name '^Beenden' 2>/dev/null)" ]; }
save_running() { [ "$(saves_started)" -gt "$(saves_ended)" ]; }
start_quit_save() {
    local before file_dialog
    before=$(saves_started)
    file_dialog=$(open_save_dialog ctrl-shift-a) && [ -n "$file_dialog" ] || return 1
    type_name "$file_dialog" "$out/quit/rolle.webm" || return 1
    xs_wait 30 started_more_than "$before"
}
# ask_and_answer HOW KEY: closes the window by HOW (close-button or ctrl-q) and answers the
# question with KEY.
ask_and_answer() {
    local question
    if [ "$1" = close-button ]; then
        xs_close "$window"
    else
        timeout 30 xdotool windowfocus --sync "$window" >/dev/null || return 1
        xdotool key ctrl+q
    fi
    question=$(dialog_titled Beenden) && [ -n "$question" ] || return 1
    # Once it has the keyboard, the key comes after that in the window's events; no time lost on
    # a screenshot while the save runs on.
    timeout 30 xdotool windowfocus --sync "$question" || return 1
    xdotool key "$2"
}
quit_empty() { [ -z "$(ls -A "$out/quit")" ]; }
# field X VALUE: the value typed into the field at X of the strip.
# The window has the keyboard first: the click and then the keys reach it in the order sent.
field() {
    timeout 30 xdotool windowfocus --sync "$window" >/dev/null || return 1
    xs_click "$window" "$1" 505
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
}
small_ellipse() { field 135 25 && field 318 25; }
mkdir -p "$out/quit"
# A small ellipse rolls slowly: its roll has 401 frames, not 229.
check "Halbachse a and b set to 25" small_ellipse
# The hogs from before the save starts: on an idle machine a small WebM is written within a
# second, before the questions could come.
start_hogs
require "Ctrl+Shift+A, a typed name: a WebM save starts" start_quit_save
check "the close button during the save asks, Escape answers" ask_and_answer close-button Escape
check "  the question goes" xs_wait 30 question_gone
check "  the window stays and the save goes on" save_running
check "  its progress dialog still shows" [ -n "$(xs_find_window 'Animation speichern.*' 30)" ]
check "Ctrl+Q during the save asks again, A answers Abbrechen und beenden" ask_and_answer ctrl-q a
stop_hogs
rc=0
wait "$probe_pid" || rc=$?
probe_pid=
check "  the window closes with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
check "  and the cancelled save has left nothing, not even a temporary file" quit_empty
check "the save cancelled before has written nothing either" cancel_empty
finish
