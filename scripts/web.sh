#!/usr/bin/env bash
# web.sh [--serve [PORT]]: builds the page into build-web/site/ (index.html, page.js, and the
# drawing core as kurvolant.js + kurvolant.wasm, built with Debian's emscripten; its icons, web
# app manifest and service worker for use without a network); every path in it is relative and
# it loads nothing from elsewhere, so any static web server can serve it. Also writes the page in
# one file, build-web/kurvolant.html, which runs from anywhere (opened as a file, too).
# --serve: builds, then serves it on 127.0.0.1 (PORT, by default 8080) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

serve=false
port=8080
if [ "${1:-}" = --serve ]; then
    serve=true
    port=${2:-$port}
elif [ $# -gt 0 ]; then
    echo "usage: scripts/web.sh [--serve [PORT]]" >&2
    exit 2
fi

ensure_packages "${WEB_PACKAGES[@]}" "${BUILD_PACKAGES[@]}"
# emcc's JavaScript optimiser loads acorn as a Debian node module; the machine's node may not
# look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=build-web
# WebAssembly's SIMD (every current browser has it) makes the pass about a third faster and
# gives the same numbers: it has no fused multiply-add to contract into.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/wasm-emscripten.cmake -DKURVOLANT_CORE_ONLY=ON \
    -DKURVOLANT_WEB=ON -DBUILD_TESTING=OFF -DKURVOLANT_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS=-msimd128 >/dev/null
# kurvolant_page: index.html with its layout rules, made from the shared ones (web/strip_css.cpp).
cmake --build "$build" -j "$(nproc)" --target kurvolant_web kurvolant_page

# The icons are painted by the program's own star painter, a native (Qt) tool.
native=$build/native
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$native" -DKURVOLANT_WERROR=ON -DBUILD_TESTING=OFF -DKURVOLANT_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Release -DKURVOLANT_LLD=ON "${launcher[@]}" >/dev/null
cmake --build "$native" -j "$(nproc)" --target kurvolant_make_icon >/dev/null

site=$build/site
rm -rf "$site"
/usr/bin/python3 scripts/web_pack.py "$build" "$native/icon/kurvolant_make_icon" "$site" \
    "$build/kurvolant.html"

if $serve; then
    echo "Kurvolant: http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 scripts/web_serve.py "$site" "$port" >/dev/null
fi
