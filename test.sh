#!/usr/bin/env bash
# Sets up what the tests need, builds and runs every test. Exits non-zero on any failure.
#   1. the optimised build (default preset) and its tests; the core on aarch64 and on WebAssembly,
#      the page in headless Chromium,
#   2. the real program in a private X server, as a user would use it, also on small and scaled
#      screens, and on a headless Wayland compositor,
#   2b. a bounded differential fuzzing run of the parameter parser (fuzz preset),
#   2c. the .deb: packed twice (equal bytes), lintian, contents, started from an unpacked root,
#   3. the same tests and the window, built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (asan preset); its build and tests run alongside 1 and 2, at a lower priority.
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
    stage_cleanup
}
trap end_alongside EXIT
trap 'exit 130' INT TERM
# await NAME PID: waits for the job and fails the run if it failed.
await() {
    wait "$2" || { echo "$1 failed (see the lines marked [$1])" >&2; exit 1; }
}

stage packages ensure_packages "${BUILD_ALL[@]}"
alongside apt stage "later packages" ensure_packages "${LATER[@]}"
apt=$!

jobs=$(nproc)
cmake --preset default >/dev/null
stage "build default" cmake --build --preset default -j "$jobs"
await apt "$apt"

# The sanitizer build and its tests use what CPU the other stages leave, at a lower priority:
# the window and browser stages check the pace of the animation and keep their share.
# Any sanitizer report aborts the test that caused it, and so fails the run.
sanitizer_stages() {
    renice -n 10 -p "$BASHPID" >/dev/null
    cmake --preset asan >/dev/null
    stage "build asan" cmake --build --preset asan -j "$jobs"
    stage "tests asan" ctest --preset asan -j "$jobs"
}
alongside asan sanitizer_stages
asan=$!

stage "tests default" ctest --preset default -j "$jobs"
stage aarch64 scripts/cross_check.sh  # the core on aarch64 under qemu: its tests, the golden record
stage wasm scripts/wasm_check.sh      # the core on WebAssembly under node: its tests, the golden record
stage web tests/web/web_e2e.sh build  # the page in headless Chromium against the program's pictures

# The real program in a private X server, looked at and clicked as a user would.
stage "e2e window" tests/e2e/window_e2e.sh build
stage "e2e scaled" tests/e2e/scaled_e2e.sh build
stage "e2e expose" tests/e2e/expose_e2e.sh build
stage "e2e smooth" tests/e2e/smooth_e2e.sh build
stage "e2e small screen" tests/e2e/small_screen_e2e.sh build
stage "e2e language" tests/e2e/language_e2e.sh build  # --lang en, the menu back to German, qps
stage "e2e fullscreen" tests/e2e/fullscreen_e2e.sh build  # 200 %: everything on screen; F11 and Escape; no maximise
stage "e2e wayland" tests/e2e/wayland_e2e.sh build
stage "e2e display" tests/e2e/display_e2e.sh build  # displays missing, refusing, gone; a quiet start
stage "e2e export" tests/e2e/export_e2e.sh build
stage "e2e accessibility" tests/e2e/accessibility_e2e.sh build  # AT-SPI: roles, names, actions, announcements, contrast
stage "e2e animation" tests/e2e/animation_e2e.sh build
stage "e2e interrupt" tests/e2e/interrupt_e2e.sh build

# About a minute on a fixed seed corpus; longer runs: scripts/fuzz.sh SECONDS. Before the package:
# it keeps one core busy, the sanitizer tests the other.
stage fuzz scripts/fuzz.sh 60
stage package tests/package/package_check.sh

await asan "$asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    stage "e2e window asan" tests/e2e/window_e2e.sh build-asan

stage_summary
