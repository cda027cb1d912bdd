#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds read_param_fuzz (fuzz preset) and runs it for SECONDS (default 60)
# on a copy of fuzz/corpus, so the seeds in the repository stay as they are.
# Exits non-zero when the fuzzer finds a fault; the reproducer is left in build-fuzz/fuzz-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" googletest libgtest-dev libgmock-dev

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target read_param_fuzz -j "$(nproc)"

run=build-fuzz/fuzz-run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
cp fuzz/corpus/* "$run/corpus/"

# Texts past a few dozen bytes only add blanks or digits the conversion has long given up on.
status=0
build-fuzz/fuzz/read_param_fuzz "$run/corpus" -max_total_time="$seconds" -seed=1 -max_len=96 \
    -artifact_prefix="$run/artifacts/" -print_final_stats=1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "read_param_fuzz found a fault (exit $status); reproducer in $run/artifacts/" >&2
    exit "$status"
fi
