#!/bin/sh
# letters_fresh.sh BAKER FONT COMMITTED: bakes the marker letters afresh and compares them with
# the committed table byte for byte; on a difference names the command that renews it.
set -eu
baker=$1
font=$2
committed=$3
fresh=$(mktemp --suffix=.cpp)
trap 'rm -f "$fresh"' EXIT
QT_QPA_PLATFORM=offscreen "$baker" "$font" "$fresh"
if cmp -s "$committed" "$fresh"; then
    echo "$(basename "$committed") is what $font bakes"
    exit 0
fi
echo "$committed differs from the letters baked now from $font:"
diff "$committed" "$fresh" | head -n 20
echo "After a deliberate change, renew it from the top of the source tree:"
echo "  $baker $font draw/baked_letter_masks.cpp"
exit 1
