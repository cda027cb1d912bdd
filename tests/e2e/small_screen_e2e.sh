#!/usr/bin/env bash
# End to end on screens too small for the designed window: a 1024x600 screen with a 32-pixel
# panel on top, a 1366x768 screen at 150 % (Xft.dpi 144, a device pixel ratio of 1.5) and the
# least one, 800x480; and, for comparison, a screen with room to spare.
# On each the whole window, title bar included, must be centred inside the available area,
# every control on screen and usable, the picture standing on the ground of the (smaller)
# drawing area, and a termination signal must close the program politely.
# Usage: tests/e2e/small_screen_e2e.sh BUILD_DIR. Screenshots stay in BUILD_DIR/e2e-small/
# (or in E2E_OUT when it is set).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
dock=$build/tests/e2e/dock_window
out=${E2E_OUT:-$build/e2e-small}
here=$(dirname "$0")
e2e_name=small-screen-e2e
source "$here/xsession.sh"
source "$here/checks.sh"

for tool in "$program" "$dock"; do
    [ -x "$tool" ] || { echo "small-screen e2e: $tool is not built" >&2; exit 2; }
done
command -v xrdb >/dev/null || { echo "small-screen e2e: xrdb is missing" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

app_pid=
dock_pid=
stop_all() {
    local pid
    for pid in "$app_pid" "$dock_pid"; do
        [ -n "$pid" ] && xs_alive "$pid" || continue
        kill "$pid" 2>/dev/null || true
        xs_wait 5 xs_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    app_pid=
    dock_pid=
    xs_stop
}
trap stop_all EXIT
trap 'exit 130' INT TERM

FILL='rgb(255,255,208)'
BLUE='rgb(0,0,255)'
PANEL='rgb(240,240,240)'
FOCUS='rgb(34,87,128)'  # the focus outline around the focused control (the strip's, window/form1.cpp)

# workarea: "X Y W H" of the window manager's available area (first desktop).
workarea() { xprop -root _NET_WORKAREA | awk -F'= ' '{split($2, v, ", "); print v[1], v[2], v[3], v[4]}'; }


# frame_inside_and_centred: the frame lies in the available area with (within rounding) as
# much room left as right and above as below.
frame_inside_and_centred() {
    local ax ay aw ah cx cy cw ch l r t b
    read -r ax ay aw ah <<<"$(workarea)"
    read -r cx cy cw ch <<<"$(client)"
    read -r l r t b <<<"$(extents)"
    local fl=$((cx - l)) ft=$((cy - t)) fr=$((cx + cw + r)) fb=$((cy + ch + b))
    echo "      available ${aw}x${ah}+$ax+$ay, frame $((fr - fl))x$((fb - ft))+$fl+$ft"
    [ "$fl" -ge "$ax" ] && [ "$ft" -ge "$ay" ] && [ "$fr" -le $((ax + aw)) ] &&
        [ "$fb" -le $((ay + ah)) ] &&
        between $(((fl - ax) - (ax + aw - fr))) -3 3 && between $(((ft - ay) - (ay + ah - fb))) -3 3
}

# The strip: the rows at the bottom of the client area in the panel's colour down its left edge.
strip_top() {
    rows_of "$1" 1 "$PANEL" | awk 'NR == 1 || $1 != prev + 1 {start = $1} {prev = $1} END {print start}'
}

# focus_box SHOT: where the focus outline is, "X Y W H" in the client area.
focus_box() { box "$1" "${W}x${SH}+0+$ST" "$FOCUS"; }

# focus_moved SHOT: the focus outline is shown, and not where it was ($previous_focus).
focus_moved() {
    local b
    b=$(focus_box "$1")
    [ -n "$b" ] && [ "$b" != "$previous_focus" ]
}

# inside_strip X Y W H: the rectangle lies in the strip with a pixel to spare on every side.
inside_strip() { [ "$1" -ge 1 ] && [ "$2" -ge $((ST + 1)) ] && [ $(($1 + $3)) -le $((W - 1)) ] && [ $(($2 + $4)) -le $((H - 1)) ]; }

# nothing_cut_at_the_sides SHOT: the strip's leftmost and rightmost columns are bare panel.
nothing_cut_at_the_sides() {
    [ "$(count "$1" "2x${SH}+0+$ST" "$PANEL")" -eq $((2 * SH)) ] &&
        [ "$(count "$1" "2x${SH}+$((W - 2))+$ST" "$PANEL")" -eq $((2 * SH)) ]
}

# fill_rests_on_ground SHOT X: in column X the ellipse's fill reaches down to just above the
# ground line and not below it.
fill_rests_on_ground() {
    local lowest
    lowest=$(rows_of "$1" "$2" "$FILL" | tail -n 1)
    [ -n "$lowest" ] && between "$lowest" $((GROUND - 4 * SCALE_PCT / 100)) $((GROUND - 1))
}

fill_in() { count "$1" "$2" "$FILL"; }

# scenario NAME SCALE_PERCENT SETUP SCREEN SIZE SIGNAL: the run on one screen; SETUP prepares
# the session; SIZE is "design" or "smaller"; SIGNAL closes the program at the end.
scenario() {
    local name=$1 scale_pct=$2 setup=$3 size=$5 signal=$6
    SCALE_PCT=$scale_pct
    echo "--- $name"
    XS_SCREEN=$4
    require "$name: an X server ($XS_SCREEN) with a window manager starts" xs_start "$out"
    $setup
    "$program" >"$out/$name-program.log" 2>&1 &
    app_pid=$!
    window=$(xs_find_window Kurvolant 30 || true)
    require "$name: the window titled Kurvolant appears" [ -n "$window" ]
    require "$name: the start frame is shown" xs_wait 30 shot_has_fill "$name-start"
    local cx cy
    read -r cx cy W H <<<"$(client)"
    echo "      client area ${W}x$H"
    check "$name: the whole window, title bar included, is inside the available area and centred" \
        frame_inside_and_centred
    if [ "$size" = design ]; then
        check "$name: the client area has its designed size" [ "${W}x$H" = 1006x560 ]
    else
        check "$name: the window is smaller than its designed size at this scale" \
            [ $((W * H)) -lt $((1006 * 560 * scale_pct * scale_pct / 10000)) ]
    fi

    ST=$(strip_top "$name-start")
    SH=$((H - ST))
    echo "      control strip from row $ST, $SH rows high"
    check "$name: the control strip keeps its height (63 at this scale)" \
        between "$SH" $((63 * scale_pct / 100 - 1)) $((63 * scale_pct / 100 + 1))
    check "$name: no control is cut off at the left or right edge" nothing_cut_at_the_sides "$name-start"

    # The ground line's first row is H - 80 of the drawing area, which ends where the strip
    # begins; at a fractional scale it may start a device row off.
    GROUND=$(((ST * 100 / scale_pct - 80) * scale_pct / 100))
    local slack=$((scale_pct == 100 ? 0 : 1))
    local ground_seen
    ground_seen=$(solid_rows "$name-start" "$((W / 2))x${ST}+$((W / 2))+0" "$BLUE" | head -n 1)
    check "$name: the ground line is at row $GROUND of the drawing area (seen: ${ground_seen:-none})" \
        between "${ground_seen:-0}" $((GROUND - slack)) $((GROUND + slack))
    # The ellipse rests on the row the ground is drawn at, wherever rounding put it.
    GROUND=${ground_seen:-$GROUND}
    check "$name: the ellipse rests on it" fill_rests_on_ground "$name-start" $((135 * scale_pct / 100))

    # Every control that takes the focus, in tab order, is inside the strip.
    local i b focus_boxes=() names=(Edit1 Edit2 Edit3 CheckBox1 CheckBox3 Button1 Button2)
    for i in "${!names[@]}"; do
        [ "$i" -eq 0 ] || xdotool key --window "$window" Tab
        previous_focus=
        [ "$i" -eq 0 ] || previous_focus=${focus_boxes[i - 1]}
        xs_wait 20 shot_and_test "$name-focus-${names[i]}" focus_moved || true
        b=$(focus_box "$name-focus-${names[i]}")
        focus_boxes+=("$b")
        echo "      ${names[i]}: ${b:-no focus outline}"
        check "$name: ${names[i]} is inside the strip, on screen" eval "[ -n \"$b\" ] && inside_strip $b"
    done

    # "Simulation" clicked in the middle of where its focus outline was.
    local bx by bw bh left_before
    read -r bx by bw bh <<<"${focus_boxes[5]:-0 0 0 0}"
    left_before=$(fill_in "$name-start" "$((W / 3))x${ST}+0+0")
    check "$name: a click on Simulation" xs_click "$window" $((bx + bw / 2)) $((by + bh / 2))
    rolled_right() {
        [ "$(fill_in "$1" "$((W / 3))x${ST}+0+0")" -lt $((left_before / 2)) ] &&
            [ "$(fill_in "$1" "$((W * 2 / 3))x${ST}+$((W / 3))+0")" -gt 1000 ]
    }
    check "$name: the ellipse rolls to the right" xs_wait 30 shot_and_test "$name-rolling" rolled_right

    check "$name: SIG$signal is a polite close request" kill "-$signal" "$app_pid"
    check "$name: the program ends within 5 s" xs_wait 5 xs_gone "$app_pid"
    local rc=0
    if xs_gone "$app_pid"; then
        wait "$app_pid" || rc=$?
        app_pid=
    fi
    check "$name: with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
    stop_all
}

shot_has_fill() { shot "$1" && [ "$(count "$1" "400x400+0+0" "$FILL")" -gt 1000 ]; }

# A 32-pixel dock on top; the available area shrinks once the window manager has seen it.
# A dock mapped while openbox is still starting is at times managed without its strut: such a
# dock is started again, up to three times.
with_dock() {
    local attempt
    for attempt in 1 2 3; do
        if [ -n "$dock_pid" ]; then
            kill "$dock_pid" 2>/dev/null || true
            wait "$dock_pid" 2>/dev/null || true
        fi
        "$dock" 32 &
        dock_pid=$!
        xs_wait 5 eval '[ "$(workarea | cut -d" " -f2)" = 32 ]' && break
        echo "      dock $attempt: available area $(workarea)"
    done
    check "panel: the available area starts below the 32-pixel dock" \
        [ "$(workarea | cut -d" " -f2)" = 32 ]
    [ "$last_ok" = 1 ] && return 0
    echo "      available area: $(workarea); dock running: $(xs_alive "$dock_pid" && echo yes || echo no)"
    xprop -root | grep -i -e workarea -e client_list >&2 || true
    finish
}
# 150 %: Qt reads the resource when it starts.
at_150_percent() { echo "Xft.dpi: 144" | xrdb -merge; }

as_it_is() { :; }

# Room to spare: the designed size, the whole window centred (not just its client area).
scenario roomy 100 as_it_is 1280x1024x24 design TERM
scenario panel 100 with_dock 1024x600x24 smaller TERM
scenario scaled 150 at_150_percent 1366x768x24 smaller INT
# The least screen the window is made for: the buttons stack, everything stays usable.
scenario tiny 100 as_it_is 800x480x24 smaller TERM
finish
