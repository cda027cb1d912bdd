#!/usr/bin/env bash
# Builds the program without tests and packs it as a .deb in build/. Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# cpack's dependency list comes from dpkg-shlibdeps (dpkg-dev), which it feeds through file.
ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev file

cmake --preset default -DBUILD_TESTING=OFF -DKURVOLANT_BENCH=OFF >/dev/null
cmake --build --preset default -j "$(nproc)" --target kurvolant kurvolant_icon
cd build
cpack
