# Sourced by the end-to-end scripts (after xsession.sh where they use X): counted checks that let
# a run go on after a failure, the verdict, reading screenshots, and the end of the program under
# test (started by the script, its process id in app_pid).
# The script sets $out (where its screenshots and logs stay) and may set e2e_name (its name in
# messages, default "e2e"); reading screenshots needs imagemagick (scripts/deps.sh names it).

passed=0
failed=0
last_ok=1
app_pid=

# check DESCRIPTION CMD...: one counted check; the run goes on either way.
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        last_ok=1
        echo "ok    $what"
    else
        failed=$((failed + 1))
        last_ok=0
        echo "FAIL  $what" >&2
    fi
}

# finish: the summary line and the exit status.
finish() {
    [ "$failed" -eq 0 ] || echo "${e2e_name:-e2e}: screenshots and logs are in $out" >&2
    echo "${e2e_name:-e2e}: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && exit 0
    exit 1
}

# require DESCRIPTION CMD...: a check that later ones cannot do without.
require() {
    check "$@"
    [ "$last_ok" = 0 ] || return 0
    echo "${e2e_name:-e2e}: cannot go on" >&2
    finish
}

# stop_program PID: ends a program that is still running, forcibly after 5 s.
stop_program() {
    if [ -n "$1" ] && xs_alive "$1"; then
        kill "$1" 2>/dev/null || true
        xs_wait 5 xs_gone "$1" || kill -KILL "$1" 2>/dev/null || true
    fi
}

# stop_app: ends the program under test if it still runs; for the script's exit trap.
stop_app() { stop_program "$app_pid"; }

# end_session_on_exit: at exit the program under test ends, then the X session of xsession.sh.
end_session_on_exit() {
    trap 'stop_app; xs_stop' EXIT
    trap 'exit 130' INT TERM
}

# check_closes WINDOW: the window manager's close request ends the program within 5 s, with
# exit code 0.
check_closes() {
    local rc=0
    check "the close request is sent" xs_close "$1"
    check "the program ends within 5 s" xs_wait 5 xs_gone "$app_pid"
    if xs_gone "$app_pid"; then
        wait "$app_pid" || rc=$?
        app_pid=
    fi
    check "with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
}

between() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

# count SHOT GEOMETRY COLOUR: how many pixels of exactly COLOUR (rgb(R,G,B)) lie in the region,
# read from its histogram (lines like "  300: (0,0,255) #0000FF blue").
count() {
    convert "$out/$1.png" -crop "$2" +repage -format %c histogram:info:- |
        awk -v c="${3#rgb}" '$2 == c {n = $1 + 0} END {print n + 0}'
}

# box SHOT GEOMETRY COLOUR: "X Y W H" of the smallest rectangle holding every pixel of COLOUR
# in the region, relative to SHOT.png's origin; nothing when there is none.
box() {
    local g=$2 ox oy
    ox=${g#*+}
    oy=${ox#*+}
    ox=${ox%%+*}
    convert "$out/$1.png" -crop "$g" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%@' info: 2>/dev/null |
        awk -F'[x+]' -v ox="$ox" -v oy="$oy" -v g="$g" '
            { split(g, r, /[x+]/) }
            # An image with no such pixel trims to nothing or to all of itself.
            $1 > 0 && !($1 == r[1] && $2 == r[2]) { print $3 + ox, $4 + oy, $1, $2 }'
}

# rows_of SHOT X COLOUR: the rows of column X that have exactly COLOUR, one per line.
rows_of() {
    convert "$out/$1.png" -crop "1x100000+$2+0" +repage txt:- |
        awk -v c="${3#rgb}" -F'[,:]' 'NR > 1 && index($0, c) {print $2}' | tr -d ' '
}

# solid_rows SHOT GEOMETRY COLOUR: the rows (of SHOT.png) on which the whole width of the
# region is COLOUR: each row is averaged to one pixel, which is exactly COLOUR only then.
solid_rows() {
    local g=$2 h oy
    h=${g#*x}
    h=${h%%+*}
    oy=${g##*+}
    convert "$out/$1.png" -crop "$g" +repage -scale "1x$h!" txt:- |
        awk -v c="${3#rgb}" -v oy="$oy" -F'[,:]' 'NR > 1 && index($0, c) {print $2 + oy}'
}

# shot NAME: a screenshot of the window under test ($window) as NAME.png. X tools that are given
# no window wait for a person to pick one: never let them wait long.
shot() { timeout 10 import -window "$window" "$out/$1.png"; }

# client_size: WIDTHxHEIGHT of the window under test.
client_size() {
    timeout 10 xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# shot_and_test NAME TEST...: a screenshot (by the script's own shot), then TEST... NAME.
shot_and_test() { shot "$1" && "${@:2}" "$1"; }

# client: "X Y W H" of the window's client area on the screen, device pixels.
client() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# extents: "LEFT RIGHT TOP BOTTOM" of the frame around it.
extents() { xprop -id "$window" _NET_FRAME_EXTENTS | awk -F'= ' '{gsub(",", ""); print $2}'; }

# --- Waiting for what the next check needs ------------------------------------------------
# Deadlines are generous (a loaded machine of two cores); a fast one is done at once.

# shot_until NAME SECONDS TEST...: screenshots until TEST... NAME holds.
shot_until() {
    local name=$1 seconds=$2
    shift 2
    xs_wait "$seconds" shot_and_test "$name" "$@"
}

# steady FIRST SECOND SECONDS SAME [SHOOT]: screenshots (by SHOOT NAME, default shot) until one
# is the same as one taken at least 300 ms before it, by SAME FIRST SECOND; that pair stays as
# FIRST.png and SECOND.png. Fails when the picture keeps changing for SECONDS.
steady() {
    local first=$1 second=$2 seconds=$3 same=$4 shoot=${5:-shot} since before deadline
    deadline=$(($(xs_now_ms) + seconds * 1000))
    "$shoot" "$first" || return 1
    since=$(xs_now_ms)
    while :; do
        before=$(xs_now_ms)
        "$shoot" "$second" || return 1
        if ! "$same" "$first" "$second"; then
            mv "$out/$second.png" "$out/$first.png"
            since=$(xs_now_ms)
        elif [ $((before - since)) -ge 300 ]; then
            return 0
        fi
        [ "$(xs_now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# keyboard_held: a menu (or any other client) holds the keyboard; needs $grab_probe, the path
# of tests/e2e/keyboard_grabbed.
keyboard_held() { "$grab_probe"; }

# menu_keys KEY...: once the menu just opened holds the keyboard, KEY... as a person gives them:
# a menu takes a key not within a few milliseconds of the last one.
menu_keys() {
    xs_wait 20 keyboard_held || return 1
    xdotool key --delay 200 "$@"
}

# dialog_ready DIALOG: the dialog has the keyboard focus and has drawn itself (a window not yet
# drawn shows what was on the screen under it): keys typed now go to its focused field.
dialog_ready() {
    timeout 30 xdotool windowfocus --sync "$1" >/dev/null || return 1
    xs_wait 20 dialog_drawn "$1"
}
# dialog_drawn DIALOG: a tenth of the dialog or more has the window colour of Qt's palette,
# which the main window (its strip a grey of its own) has nowhere.
dialog_drawn() {
    local n total
    timeout 10 import -window "$1" "$out/dialog.png" || return 1
    total=$(identify -format '%[fx:w*h]' "$out/dialog.png")
    n=$(convert "$out/dialog.png" -format %c histogram:info:- |
        awk '$2 == "(239,239,239)" {n += $1} END {print n + 0}')
    [ $((n * 10)) -ge "$total" ]
}

# window_gone TITLE: no visible window has the title (a regular expression, from its start).
window_gone() { [ -z "$(xdotool search --onlyvisible --name "^$1" 2>/dev/null)" ]; }
