#!/usr/bin/env bash
# web.sh [--serve [PORT]]: builds the page into build-web/site/ (index.html, page.js, and the
# drawing core as kurvolant.js + kurvolant.wasm, built with Debian's emscripten); every path in
# it is relative and it loads nothing from elsewhere, so any static web server can serve it.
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

ensure_packages "${WEB_PACKAGES[@]}"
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

site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$build/web/index.html" web/page.js "$build/web/kurvolant.js" "$build/web/kurvolant.wasm" "$site/"
echo "$site"

if $serve; then
    echo "Kurvolant: http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 scripts/web_serve.py "$site" "$port" >/dev/null
fi
