#!/usr/bin/env bash
# The long check of the arc length's paths, outside ./test.sh: COUNT (default 10^7) random shapes
# and roll parameters over the whole range (tests/geometry/arc_samples.h), each on every wider
# path of the node loop this CPU has (AVX2, AVX-512) against the baseline, to the bit. The
# samples are cut into JOBS slices (default: the CPUs this process may use) that run side by
# side; pin the script with taskset to keep it to some cores. About 110 s of CPU per 10^6 on a
# CPU with both wider paths. Prints the count of differing results per path; exits 1 if any.
# Usage: scripts/arc_paths_check.sh BUILD_DIR [COUNT [JOBS]]   (the default preset builds it)
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: $0 BUILD_DIR [COUNT [JOBS]]" >&2; exit 2; }
check=$(cd "$1" && pwd)/tests/geometry/kurvolant_arc_paths_check
count=${2:-10000000}
jobs=${3:-$(nproc)}
[ -x "$check" ] || { echo "arc_paths_check: $check is not built" >&2; exit 2; }
[[ $count =~ ^[0-9]+$ && $jobs =~ ^[1-9][0-9]*$ ]] || { echo "COUNT and JOBS: whole numbers" >&2; exit 2; }

out=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$out"' EXIT
trap 'exit 130' INT TERM

start=$(date +%s)
for ((j = 0; j < jobs; j++)); do
    first=$((count * j / jobs))
    last=$((count * (j + 1) / jobs))
    "$check" $((last - first)) "$first" >"$out/$j" 2>&1 &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
pids=()

grep -h '^differs:' "$out"/* | head -n 20 || true
if grep -qh '^baseline only' "$out"/*; then
    echo "baseline only on this CPU: nothing to compare"
    exit 0
fi
awk -v n="$count" -v s=$(($(date +%s) - start)) -v jobs="$jobs" '
$2 == "checked" { checked[$1] += $3; differing[$1] += $5; if (!($1 in seen)) order[++k] = $1; seen[$1] }
END {
    for (i = 1; i <= k; i++) {
        p = order[i]
        printf "%s: %d of %d results differ from the baseline'\''s\n", p, differing[p], checked[p]
    }
    printf "%d samples in %d slices, %d s\n", n, jobs, s
}' "$out"/*
exit "$failed"
