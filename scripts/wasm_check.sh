#!/usr/bin/env bash
# wasm_check.sh [--built]: the core (geometry, sim, draw; no Qt) on WebAssembly. Builds it, its
# unit tests (GoogleTest built from Debian's sources), the golden runs and the page's module with
# Debian's emscripten (the wasm preset, build-wasm/: the flags the page ships with), runs the tests
# under node and so compares the golden output with the record kept from x86-64, byte for byte.
# Then the frame matrix: the frames it draws for the golden shapes at five tick counts and seven
# scales must equal the desktop program's export of the same values pixel for pixel, rendered by
# kurvolant_export_frames of the default preset's build/ (built here if needed).
# --built: build-wasm/ and build/ are built already (test.sh). Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

built=false
if [ "${1:-}" = --built ]; then
    built=true
elif [ $# -gt 0 ]; then
    echo "usage: scripts/wasm_check.sh [--built]" >&2
    exit 2
fi

ensure_packages "${WASM_PACKAGES[@]}" googletest xz-utils
# The desktop build the frames are compared with (the default preset, as test.sh builds it).
ensure_packages "${BUILD_PACKAGES[@]}" "${APP_TEST_PACKAGES[@]}" googletest libgtest-dev \
    libgmock-dev libbenchmark-dev

start=$SECONDS
if ! $built; then
    cmake --preset wasm >/dev/null
    cmake --build --preset wasm -j "$(nproc)"
fi
ctest --preset wasm -j "$(nproc)"

if ! $built; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$(nproc)" --target kurvolant_export_frames
fi
# One native process per shape renders the export of every frame as it is drawn and compares.
tests/golden/frame_matrix.sh --export-frames build/tests/golden/kurvolant_export_frames \
    node --no-experimental-fetch build-wasm/tests/golden/kurvolant_frame_matrix.js
echo "wasm check passed in $((SECONDS - start)) s"
