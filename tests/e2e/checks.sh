# Sourced by the end-to-end tests: counted checks that let a run go on after a failure, and the
# verdict. Each script sets $out (where its screenshots and logs stay) before calling finish.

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
