# Sourced by the end-to-end scripts: counted checks and what they look at in screenshots.
# The script sets E2E_NAME (its name in messages), out (its log directory) and, for
# screenshots, window (the id of the window under test).

passed=0
failed=0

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

finish() {
    [ "$failed" -eq 0 ] || echo "$E2E_NAME: screenshots and logs are in $out" >&2
    echo "$E2E_NAME: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && exit 0
    exit 1
}

# A step that later checks cannot do without.
require() {
    check "$@"
    [ "$last_ok" = 0 ] || return 0
    echo "$E2E_NAME: cannot go on" >&2
    finish
}

# stop_program PID: ends a program that is still running, forcibly after 5 s.
stop_program() {
    if [ -n "$1" ] && xs_alive "$1"; then
        kill "$1" 2>/dev/null || true
        xs_wait 5 xs_gone "$1" || kill -KILL "$1" 2>/dev/null || true
    fi
}

# X tools that are given no window wait for a person to pick one: never let them wait long.
shot() { timeout 10 import -window "$window" "$out/$1.png"; }

# count SHOT GEOMETRY COLOUR: how many pixels of exactly COLOUR (rgb(R,G,B) or (R,G,B)) lie in
# the region, read from the region's histogram (lines like "  300: (0,0,255) #0000FF blue").
count() {
    convert "$out/$1.png" -crop "$2" +repage -format %c histogram:info:- |
        awk -v c="${3#rgb}" '$2 == c {n = $1 + 0} END {print n + 0}'
}

shot_and_test() { shot "$1" && "${@:2}" "$1"; }

client_size() {
    timeout 10 xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# check_closes: the window manager's close request ends the program (app_pid) with exit code 0.
check_closes() {
    check "the close request is sent" xs_close "$window"
    check "the program ends within 5 s" xs_wait 5 xs_gone "$app_pid"
    local rc=0
    if xs_gone "$app_pid"; then
        wait "$app_pid" || rc=$?
        app_pid=
    fi
    check "with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
}

# On exit the program under test (app_pid) and the X session stop; a script with more
# processes of its own redefines cleanup.
app_pid=
cleanup() {
    stop_program "$app_pid"
    xs_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM
