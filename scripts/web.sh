#!/usr/bin/env bash
# web.sh [--serve [PORT]]: builds the page into build-web/site/ (index.html, page.js, and the
# drawing core as kurvolant.js + kurvolant.wasm, built with Debian's emscripten in build-wasm/;
# its icons, web app manifest and service worker for use without a network); every path in it is
# relative and it loads nothing from elsewhere, so any static web server can serve it. Also writes
# the page in one file, build-web/kurvolant.html, which runs from anywhere (opened as a file, too).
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

# GoogleTest's sources: the tree configures the core's tests, though only the page is built here.
ensure_packages "${WEB_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" googletest

# The module, its loader and index.html come from the WebAssembly tree (the wasm preset,
# build-wasm/), which also builds and runs the core's tests with the same flags.
cmake --preset wasm >/dev/null
# kurvolant_page: index.html with its layout rules, made from the shared ones (web/strip_css.cpp).
cmake --build --preset wasm -j "$(nproc)" --target kurvolant_web kurvolant_page

# The icons are painted by the program's own star painter, a native (Qt) tool of the default
# tree. A tree configured before (by run.sh or test.sh) keeps its settings; a new one is
# configured as run.sh does, without tests, so that it needs no more packages.
if [ ! -f build/CMakeCache.txt ]; then
    cmake --preset default -DBUILD_TESTING=OFF -DKURVOLANT_BENCH=OFF >/dev/null
fi
cmake --build --preset default -j "$(nproc)" --target kurvolant_make_icon >/dev/null

# The page's npm libraries (web/npm/) at their locked versions, built into the page by
# web_pack.py; an unchanged lock file is not installed twice.
command -v npm >/dev/null || ensure_packages npm
if ! cmp -s web/npm/package-lock.json web/npm/node_modules/.kv-installed-lock 2>/dev/null; then
    (cd web/npm && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
        cp package-lock.json node_modules/.kv-installed-lock)
fi

build=build-web
site=$build/site
rm -rf "$site"
/usr/bin/python3 scripts/web_pack.py build-wasm build/icon/kurvolant_make_icon "$site" \
    "$build/kurvolant.html"

if $serve; then
    echo "Kurvolant: http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 scripts/web_serve.py "$site" "$port" >/dev/null
fi
