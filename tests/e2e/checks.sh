# Sourced by the end-to-end scripts: counted checks that go on after a failure, and the summary.
# The script sets CHECKS_TAG (its name in messages) and CHECKS_OUT (where its logs stay).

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
    [ "$failed" -eq 0 ] || echo "$CHECKS_TAG: screenshots and logs are in $CHECKS_OUT" >&2
    echo "$CHECKS_TAG: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && exit 0
    exit 1
}

# A step that later checks cannot do without.
require() {
    check "$@"
    [ "$last_ok" = 0 ] || return 0
    echo "$CHECKS_TAG: cannot go on" >&2
    finish
}

# The program under test, run in the session of xsession.sh (sourced before this file): the
# script starts it and sets app_pid.
app_pid=

# stop_app: ends the program if it still runs; for the script's exit trap.
stop_app() {
    if [ -n "$app_pid" ] && xs_alive "$app_pid"; then
        kill "$app_pid" 2>/dev/null || true
        xs_wait 5 xs_gone "$app_pid" || kill -KILL "$app_pid" 2>/dev/null || true
    fi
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
