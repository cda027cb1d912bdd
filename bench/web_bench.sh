#!/usr/bin/env bash
# web_bench.sh [SECONDS]: builds the page (scripts/web.sh), prints its files' sizes and the
# site's gzipped size (aim: at most 250 KB), then measures it in headless Chromium
# (bench/web_bench.py): ticks per second, busy time per tick, the first frame's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${WEB_TEST_PACKAGES[@]}"

site=$(scripts/web.sh | tail -n 1)
total=0
for f in "$site"/*; do
    raw=$(stat -c %s "$f")
    packed=$(gzip -9 -c "$f" | wc -c)
    total=$((total + packed))
    printf '%-16s %8d bytes, gzipped %7d\n' "$(basename "$f")" "$raw" "$packed"
done
echo "site gzipped: $total bytes ($((total / 1024)) KB)"
/usr/bin/python3 bench/web_bench.py "$(dirname "$site")" "${1:-10}"
