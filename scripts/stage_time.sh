# Sourced by test.sh: runs its stages and says what each cost, so that a slow run
# shows where the time went. Wall time depends on the machine's load; CPU time (user + system of
# everything the stage ran) hardly does.

# One line per finished stage, for the summary. A file, so that stages run in a background
# subshell add theirs too; stage_cleanup removes it.
STAGE_TIMES=$(mktemp)
STAGE_FAILED=$(mktemp)  # one line per stage that failed, for stage_failures
STAGE_CPU_MS=0  # set by stage_cpu
STAGE_START_MS=${EPOCHREALTIME/[.,]/}
STAGE_START_MS=$((STAGE_START_MS / 1000))

# stage_cpu: STAGE_CPU_MS = user + system milliseconds of the processes this shell has waited for.
# (times must run in this very shell, not in a command substitution's subshell, so it writes into
# a file.)
stage_cpu() {
    local file part total=0
    file=$(mktemp)
    times >"$file"
    for part in $(tail -n 1 "$file"); do
        [[ $part =~ ^([0-9]+)m([0-9]+)[.,]([0-9]{3})s$ ]] || continue
        total=$((total + BASH_REMATCH[1] * 60000 + 10#${BASH_REMATCH[2]} * 1000 + 10#${BASH_REMATCH[3]}))
    done
    rm -f "$file"
    STAGE_CPU_MS=$total
}

stage_now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# stage_line NAME WALL_MS CPU_MS: one line of figures in seconds.
stage_line() {
    printf '%-26s %7d.%d s wall %7d.%d s CPU' "$1" $(($2 / 1000)) $(($2 % 1000 / 100)) \
        $(($3 / 1000)) $(($3 % 1000 / 100))
}

# stage NAME CMD...: runs CMD (a failure ends the run as before) and prints its wall and CPU time.
stage() {
    local name=$1 start cpu line
    shift
    start=$(stage_now_ms)
    stage_cpu
    cpu=$STAGE_CPU_MS
    local status=0
    "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$name (exit $status)" >>"$STAGE_FAILED"
        echo "=== stage $name FAILED (exit $status)"
        return "$status"
    fi
    stage_cpu
    line=$(stage_line "$name" $(($(stage_now_ms) - start)) $((STAGE_CPU_MS - cpu)))
    echo "$line" >>"$STAGE_TIMES"
    echo "=== stage $line"
}

# stage_summary: every stage's figures and the whole run's.
stage_summary() {
    local line
    echo "=== stages in the order they ended (wall time depends on the load; CPU time is user +"
    echo "    system):"
    while IFS= read -r line; do echo "    $line"; done <"$STAGE_TIMES"
    stage_cpu
    echo "    $(stage_line "whole run" $((SECONDS * 1000)) "$STAGE_CPU_MS")"
}

# stage_failures: the stages that failed so far with their exit codes, if any; true when there
# were any.
stage_failures() {
    [ -s "$STAGE_FAILED" ] || return 1
    echo "=== failed stages:"
    sed 's/^/    /' "$STAGE_FAILED"
}

stage_cleanup() { rm -f "$STAGE_TIMES" "$STAGE_FAILED"; }
