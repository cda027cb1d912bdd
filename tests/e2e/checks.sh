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
