#!/usr/bin/env bash
# web_e2e.sh BUILD: builds the page (scripts/web.sh) and checks it in headless Chromium against
# the desktop program BUILD/app/kurvolant: at the design's size (tests/web/web_e2e.py), then on
# emulated phones, a tablet and desktops (tests/web/devices_e2e.py), then its layout on phones, a
# tablet and screens (tests/web/layout_e2e.py), then for a screen reader and the accessibility
# checkers (tests/web/a11y_e2e.py, with axe-core and Lighthouse as pinned in
# tests/web/package-lock.json, installed into tests/web/node_modules), then in another site's
# frame and as a link to a setting (tests/web/embed_e2e.py), then in headless Firefox ESR through
# its WebDriver BiDi (tests/web/firefox_e2e.py), then in English and the pseudo-language
# (tests/web/language_e2e.py), then without a server or a network and when it cannot start
# (tests/web/offline_e2e.py). Logs, pictures and downloads stay in build-web/e2e/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
source scripts/deps.sh
ensure_packages "${WEB_TEST_PACKAGES[@]}"
# npm comes with a Node.js from nodejs.org; Debian packs it apart.
command -v npm >/dev/null || ensure_packages npm

scripts/web.sh >/dev/null
# The checkers at the locked versions; an unchanged lock file is not installed twice.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.kv-installed-lock 2>/dev/null; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
        cp package-lock.json node_modules/.kv-installed-lock)
fi
out=build-web/e2e
rm -rf "$out"
mkdir -p "$out"
# Debian's Selenium is for Debian's python3, whatever python3 comes first on PATH. All run, so
# that one's failure does not hide another's.
status=0
/usr/bin/python3 tests/web/web_e2e.py "$build/app/kurvolant" "$out" || status=1
/usr/bin/python3 tests/web/devices_e2e.py "$build/app/kurvolant" "$out" || status=1
/usr/bin/python3 tests/web/layout_e2e.py "$out" || status=1
/usr/bin/python3 tests/web/a11y_e2e.py "$out" || status=1
/usr/bin/python3 tests/web/embed_e2e.py "$build/app/kurvolant" "$out" || status=1
/usr/bin/python3 tests/web/firefox_e2e.py "$build/app/kurvolant" "$out" || status=1
/usr/bin/python3 tests/web/language_e2e.py "$out" || status=1
/usr/bin/python3 tests/web/offline_e2e.py "$build/app/kurvolant" "$out" || status=1
exit $status
