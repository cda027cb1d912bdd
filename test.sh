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

ensure_packages "${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev \
    "${X_SESSION_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}" clang libclang-rt-14-dev xz-utils
ensure_packages "${APP_TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
scripts/cross_check.sh  # the core on aarch64 under qemu: its tests, the golden record
scripts/wasm_check.sh   # the core on WebAssembly under node: its tests, the golden record
tests/web/web_e2e.sh build  # the page in headless Chromium against the program's pictures

# The real program in a private X server, looked at and clicked as a user would.
tests/e2e/window_e2e.sh build
tests/e2e/scaled_e2e.sh build
tests/e2e/expose_e2e.sh build
tests/e2e/smooth_e2e.sh build
tests/e2e/small_screen_e2e.sh build
tests/e2e/wayland_e2e.sh build
tests/e2e/export_e2e.sh build
tests/e2e/animation_e2e.sh build
tests/package/package_check.sh

# Any sanitizer report aborts the test that caused it, and so fails the run.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    tests/e2e/window_e2e.sh build-asan

# About a minute on a fixed seed corpus; longer runs: scripts/fuzz.sh SECONDS.
scripts/fuzz.sh 60
