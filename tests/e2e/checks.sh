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
