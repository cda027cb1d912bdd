#!/usr/bin/env bash
# fuzz.sh [SECONDS | --runs N]: builds read_param_fuzz (in the sanitizer tree, asan preset) and
# runs it for SECONDS (default 60), or for N inputs however long they take (test.sh: the same run
# on a fast machine and on a busy one), on a copy of fuzz/corpus, so the seeds in the repository
# stay as they are.
# Exits non-zero when the fuzzer finds a fault; the reproducer is left in build-asan/fuzz-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

limit=(-max_total_time="${1:-60}")
[ "${1:-}" = --runs ] && limit=(-runs="${2:-}")
if ! [[ ${limit[0]#*=} =~ ^[1-9][0-9]*$ ]] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$1" != --runs ]; }; then
    echo "usage: $0 [SECONDS | --runs N]" >&2
    exit 2
fi

# The sanitizer tree configures its tests too: their packages.
ensure_packages "${BUILD_PACKAGES[@]}" "${APP_TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" googletest \
    libgtest-dev libgmock-dev

cmake --preset asan >/dev/null
cmake --build --preset asan --target read_param_fuzz -j "$(nproc)"

run=build-asan/fuzz-run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
cp fuzz/corpus/* "$run/corpus/"

# Texts past a few dozen bytes only add blanks or digits the conversion has long given up on.
status=0
build-asan/fuzz/read_param_fuzz "$run/corpus" "${limit[@]}" -seed=1 -max_len=96 \
    -artifact_prefix="$run/artifacts/" -print_final_stats=1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "read_param_fuzz found a fault (exit $status); reproducer in $run/artifacts/" >&2
    exit "$status"
fi
