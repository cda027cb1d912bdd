#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

# Nothing to show the window on: say so before a long build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

source scripts/deps.sh
packages=("${BUILD_PACKAGES[@]}")
# In a Wayland session Qt prefers its own Wayland plugin package to going through Xwayland.
[ -n "${WAYLAND_DISPLAY:-}" ] && packages+=(qt6-wayland)
ensure_packages "${packages[@]}"

# The program alone: no tests or benchmarks, so none of their packages are needed.
cmake --preset default -DBUILD_TESTING=OFF -DKURVOLANT_BENCH=OFF >/dev/null
cmake --build --preset default --target kurvolant -j "$(nproc)"
exec build/app/kurvolant "$@"
