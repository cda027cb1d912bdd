#!/usr/bin/env bash
# Sets up what the tests need, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev

jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

# The real program in a private X server, looked at and clicked as a user would.
ensure_packages "${X_SESSION_PACKAGES[@]}"
tests/e2e/window_e2e.sh build
