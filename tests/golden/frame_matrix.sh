#!/bin/sh
# frame_matrix.sh [--only SHAPE] KURVOLANT FRAME_DIFF FRAMES...: FRAMES (the command of
# kurvolant_frame_matrix, perhaps run through node) draws the frame matrix shape by shape, or only
# shape number SHAPE; every frame is compared pixel for pixel with `KURVOLANT --export` of the same
# values, using FRAME_DIFF. Exits 1 on any difference; the frames are removed once compared.
set -eu
first=0
last=
if [ "${1:-}" = --only ]; then
    first=$2
    last=$2
    shift 2
fi
kurvolant=$1
frame_diff=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shapes=$("$@" --shapes)
[ -n "$last" ] || last=$((shapes - 1))
frames=0
failed=0
shape=$first
while [ "$shape" -le "$last" ]; do
    "$@" "$work" "$shape" >"$work/frames"
    while read -r a b d ticks scale size ppm; do
        png=${ppm%.ppm}.png
        if ! "$kurvolant" --export "$png" --a "$a" --b "$b" --d "$d" --ticks "$ticks" \
            --scale "$scale" --size "$size" ||
            ! "$frame_diff" "$ppm" "$png"; then
            echo "differs: a=$a b=$b d=$d ticks=$ticks scale=$scale"
            failed=$((failed + 1))
        fi
        frames=$((frames + 1))
        rm -f "$ppm" "$png"
    done <"$work/frames"
    shape=$((shape + 1))
done
if [ "$frames" -eq 0 ]; then
    echo "no frames drawn"
    exit 1
fi
if [ "$failed" -ne 0 ]; then
    echo "$failed of $frames frames differ from kurvolant --export"
    exit 1
fi
echo "$frames frames of shapes $first to $last equal kurvolant --export pixel for pixel"
