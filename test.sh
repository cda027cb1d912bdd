#!/usr/bin/env bash
# Sets up what the tests need, builds and runs every test. Exits non-zero on any failure.
#   1. the optimised build (default preset) and its tests; the core on aarch64 and on WebAssembly,
#      the page in headless Chromium,
#   2. the real program in a private X server, as a user would use it, also on small and scaled
#      screens, and on a headless Wayland compositor,
#   2b. the .deb: packed twice (equal bytes), lintian, contents, started from an unpacked root,
#   3. the same tests and the window, built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (asan preset),
#   4. a bounded differential fuzzing run of the parameter parser (fuzz preset).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/stage_time.sh  # stage NAME CMD...: its wall and CPU time; stage_summary at the end

install_packages() {
    ensure_packages "${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev \
        "${X_SESSION_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}" clang libclang-rt-14-dev xz-utils
    ensure_packages "${APP_TEST_PACKAGES[@]}"
}
stage packages install_packages

jobs=$(nproc)
cmake --preset default >/dev/null
stage "build default" cmake --build --preset default -j "$jobs"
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
stage "e2e wayland" tests/e2e/wayland_e2e.sh build
stage "e2e export" tests/e2e/export_e2e.sh build
stage "e2e animation" tests/e2e/animation_e2e.sh build
stage package tests/package/package_check.sh

# Any sanitizer report aborts the test that caused it, and so fails the run.
cmake --preset asan >/dev/null
stage "build asan" cmake --build --preset asan -j "$jobs"
stage "tests asan" ctest --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    stage "e2e window asan" tests/e2e/window_e2e.sh build-asan

# About a minute on a fixed seed corpus; longer runs: scripts/fuzz.sh SECONDS.
stage fuzz scripts/fuzz.sh 60

stage_summary
