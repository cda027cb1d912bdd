#!/usr/bin/env bash
# cross_check.sh [--all]: the core (geometry, sim, draw; no Qt) on aarch64. Cross-compiles it, its
# unit tests (GoogleTest built from Debian's sources) and the golden runs with Debian's aarch64
# compiler (the aarch64 preset, build-aarch64/), runs them under qemu's user-mode emulation and so
# compares the golden output with the record kept from x86-64, byte for byte. Exits non-zero on
# failure.
# Emulation runs the arithmetic some fifty times slower: the two sim tests that play whole runs
# for many shapes (about two thirds of the time) run only with --all (test preset aarch64-all);
# the golden runs already play whole runs there and must match x86-64 bit for bit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${CROSS_PACKAGES[@]}"

tests=aarch64
[ "${1:-}" = --all ] && tests=aarch64-all

start=$SECONDS
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j "$(nproc)"
ctest --preset "$tests" -j "$(nproc)"
echo "aarch64 cross check passed in $((SECONDS - start)) s"
