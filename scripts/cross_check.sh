#!/usr/bin/env bash
# cross_check.sh [--all]: the core (geometry, sim, draw; no Qt) on aarch64. Cross-compiles it, its
# unit tests (GoogleTest built from Debian's sources) and the golden runs with Debian's aarch64
# compiler, runs them under qemu's user-mode emulation (ctest in build-aarch64/) and so compares
# the golden output with the record kept from x86-64, byte for byte. Exits non-zero on failure.
# Emulation runs the arithmetic some fifty times slower: the two sim tests that play whole runs
# for many shapes (about two thirds of the time) run only with --all; the golden runs already
# play whole runs there and must match x86-64 bit for bit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${CROSS_PACKAGES[@]}"

skip='RollState\.(EveryShapeRests|WholeRunsEnd)'
[ "${1:-}" = --all ] && skip='^$'

build=build-aarch64
start=$SECONDS
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DKURVOLANT_CORE_ONLY=ON -DKURVOLANT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure -E "$skip"
echo "aarch64 cross check passed in $((SECONDS - start)) s"
