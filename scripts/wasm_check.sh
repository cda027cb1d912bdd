#!/usr/bin/env bash
# wasm_check.sh: the core (geometry, sim, draw; no Qt) on WebAssembly. Builds it, its unit tests
# (GoogleTest built from Debian's sources) and the golden runs with Debian's emscripten, runs them
# under node (ctest in build-wasm/) and so compares the golden output with the record kept from
# x86-64, byte for byte. Then the frame matrix: the frames it draws for the golden shapes at five
# tick counts and seven scales must equal the desktop program's `--export` pictures (the default
# preset's build/, built here if needed) pixel for pixel. Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${WASM_PACKAGES[@]}" googletest xz-utils
# The desktop build the frames are compared with (the default preset, as test.sh builds it).
ensure_packages "${BUILD_PACKAGES[@]}" "${APP_TEST_PACKAGES[@]}" googletest libgtest-dev \
    libgmock-dev libbenchmark-dev

# emcc's JavaScript optimiser loads acorn as a Debian node module; the machine's node may not
# look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=build-wasm
start=$SECONDS
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/wasm-emscripten.cmake \
    -DKURVOLANT_CORE_ONLY=ON -DKURVOLANT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kurvolant kurvolant_frame_diff
tests/golden/frame_matrix.sh build/app/kurvolant build/tests/golden/kurvolant_frame_diff \
    node --no-experimental-fetch "$build/tests/golden/kurvolant_frame_matrix.js"
echo "wasm check passed in $((SECONDS - start)) s"
