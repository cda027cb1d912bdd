# Sourced by the end-to-end tests after xsession.sh: counted checks that let a run go on after a
# failure, the verdict, and the end of the program under test (started by the script, its
# process id in app_pid). Each script sets $out, where its screenshots and logs stay.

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
    [ "$failed" -eq 0 ] || echo "e2e: screenshots and logs are in $out" >&2
    echo "e2e: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && exit 0
    exit 1
}

# A step that later checks cannot do without.
require() {
    check "$@"
    [ "$last_ok" = 0 ] || return 0
    echo "e2e: cannot go on" >&2
    finish
}

app_pid= # the program under test

# At exit: the program under test, if it still runs, then the X session.
cleanup() {
    if [ -n "$app_pid" ] && xs_alive "$app_pid"; then
        kill "$app_pid" 2>/dev/null || true
        xs_wait 5 xs_gone "$app_pid" || kill -KILL "$app_pid" 2>/dev/null || true
    fi
    xs_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# check_closes WINDOW: the window manager's close request ends the program, with exit code 0.
check_closes() {
    check "the close request is sent" xs_close "$1"
    check "the program ends within 5 s" xs_wait 5 xs_gone "$app_pid"
    local rc=0
    if xs_gone "$app_pid"; then
        wait "$app_pid" || rc=$?
        app_pid=
    fi
    check "with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
}
