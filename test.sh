#!/usr/bin/env bash
# Sets up what the tests need, builds and runs every test. Exits non-zero on any failure.
#   1. the optimised build (default preset) and its tests;
#   2. the real program in private X servers, as a user would use it, also on small and scaled
#      screens, and on a headless Wayland compositor: first the checks of its pace one at a time,
#      then the others side by side, each on a display of its own; among them Orca, a real
#      screen reader, walking the window by keys, its speech checked as text;
#   and alongside these, at a lower priority, with no check of pace among them:
#   3. the same tests and the window built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (asan preset), then a differential fuzzing run of the parameter parser built in that tree;
#   4. the core on aarch64 under qemu (aarch64 preset);
#   5. the core, its tests and the page's module on WebAssembly (wasm preset): the tests under
#      node, its frames against the desktop export, the page in headless Chromium and Firefox,
#      and Orca walking the page in Chromium;
#   6. the .deb: packed twice (equal bytes), lintian, contents, started from an unpacked root.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/stage_time.sh  # stage NAME CMD...: its wall and CPU time; stage_summary at the end

# What the default build needs comes first; what later stages need installs during that build.
BUILD_ALL=("${BUILD_PACKAGES[@]}" "${APP_TEST_PACKAGES[@]}" googletest libgtest-dev libgmock-dev
    libbenchmark-dev lld)
LATER=("${X_SESSION_PACKAGES[@]}" "${ACCESSIBILITY_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    "${CROSS_PACKAGES[@]}" "${WASM_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    "${PACKAGE_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}")

# alongside NAME CMD...: runs CMD in the background, its output marked with [NAME]; its exit
# status is that of CMD. The job's process group ends with the run, whichever way it ends.
ALONGSIDE=()
alongside() {
    local name=$1
    shift
    set -m  # a process group of its own, so that it can be ended as a whole
    ( "$@" 2>&1 | sed -u "s/^/[$name] /" ) &
    set +m
    ALONGSIDE+=($!)
}
end_alongside() {
    local pid
    for pid in "${ALONGSIDE[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
    stage_failures || true
    stage_cleanup
}
trap end_alongside EXIT
trap 'exit 130' INT TERM
# await NAME PID: waits for the job and fails the run if it failed.
await() {
    wait "$2" || { echo "$1 failed (see the lines marked [$1])" >&2; exit 1; }
}
# later CMD...: CMD at a lower priority (nice 10), so that the stages that check the pace of the
# animation keep their share of the CPU however many other stages run.
later() {
    renice -n 10 -p "$BASHPID" >/dev/null
    "$@"
}

stage packages ensure_packages "${BUILD_ALL[@]}"
alongside apt stage "later packages" ensure_packages "${LATER[@]}"
apt=$!

jobs=$(nproc)
cmake --preset default >/dev/null
stage "build default" cmake --build --preset default -j "$jobs"
await apt "$apt"

# The sanitizer build, its tests and its window; the fuzzing run (a fixed number of inputs, the
# executions of a minute on a fast machine, whatever this one's speed). Any sanitizer report
# aborts the test that caused it, and so fails the run.
sanitizer_stages() {
    cmake --preset asan >/dev/null
    stage "build asan" cmake --build --preset asan -j "$jobs"
    stage "tests asan" ctest --preset asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
        stage "e2e window asan" tests/e2e/window_e2e.sh build-asan
    stage fuzz scripts/fuzz.sh --runs 34000000
}
# The WebAssembly tree builds the core's tests and the page's module with the same flags; its
# tests and the page's then run side by side.
wasm_stages() {
    cmake --preset wasm >/dev/null
    stage "build wasm" cmake --build --preset wasm -j "$jobs"
    stage page scripts/web.sh
    # In this job's process group, so that it ends with the job.
    ( stage "tests wasm" scripts/wasm_check.sh --built 2>&1 | sed -u "s/^/[tests] /" ) &
    local tests=$!
    # Orca walks the page by keys in Chromium, on displays of its own.
    ( stage "e2e orca page" tests/orca/orca_e2e.sh page build 2>&1 | sed -u "s/^/[orca] /" ) &
    local orca=$!
    local status=0
    stage web tests/web/web_e2e.sh build --page-built || status=$?
    wait "$tests" || status=$?
    wait "$orca" || status=$?
    return "$status"
}
alongside asan later sanitizer_stages
asan=$!
alongside aarch64 later stage aarch64 scripts/cross_check.sh
aarch64=$!
alongside wasm later wasm_stages
wasm=$!
alongside package later stage package tests/package/package_check.sh
package=$!

stage "tests default" ctest --preset default -j "$jobs"

# The real program in private X servers, looked at and clicked as a user would. The stages that
# measure its pace run one at a time; then the others, side by side.
PACE_E2E="smooth"
OTHER_E2E="window scaled expose small_screen language fullscreen wayland display export accessibility
    animation interrupt"
for name in $PACE_E2E; do
    stage "e2e $name" "tests/e2e/${name}_e2e.sh" build
done
others=()
for name in $OTHER_E2E; do
    alongside "e2e $name" stage "e2e $name" "tests/e2e/${name}_e2e.sh" build
    others+=("$name=$!")
done
# A real screen reader: Orca walks the window by keys in German and English (the page's walk
# runs with the page's tests).
alongside "e2e orca window" stage "e2e orca window" tests/orca/orca_e2e.sh window build
others+=("orca window=$!")
for job in "${others[@]}"; do await "e2e ${job%=*}" "${job#*=}"; done

await package "$package"
await aarch64 "$aarch64"
await asan "$asan"
await wasm "$wasm"
stage_summary
