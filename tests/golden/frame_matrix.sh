#!/bin/sh
# Compares the frame matrix with `kurvolant --export` of the same values, pixel for pixel:
#   frame_matrix.sh [--only SHAPE] --export-frames EXPORT_FRAMES FRAMES...
#   frame_matrix.sh [--only SHAPE] KURVOLANT FRAME_DIFF FRAMES...
# FRAMES (the command of kurvolant_frame_matrix, perhaps run through node) draws the matrix shape
# by shape, or only shape number SHAPE. EXPORT_FRAMES (kurvolant_export_frames) exports and
# compares a shape's frames in one process, fed by the matrix as it draws; the second form starts
# KURVOLANT --export and FRAME_DIFF for every frame instead. Exits 1 on any difference; the
# frames are removed once compared.
set -eu
first=0
last=
if [ "${1:-}" = --only ]; then
    first=$2
    last=$2
    shift 2
fi
export_frames=
if [ "${1:-}" = --export-frames ]; then
    export_frames=$2
    shift 2
else
    kurvolant=$1
    frame_diff=$2
    shift 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shapes=$("$@" --shapes)
[ -n "$last" ] || last=$((shapes - 1))
frames=0
failed=0
shape=$first
while [ "$shape" -le "$last" ]; do
    if [ -n "$export_frames" ]; then
        # The pipe hides the matrix's exit status; a drawing that fails leaves a note instead.
        rm -f "$work/unfinished"
        status=0
        { "$@" "$work" "$shape" || touch "$work/unfinished"; } | tee "$work/frames" |
            "$export_frames" >"$work/compared" || status=$?
        if [ -e "$work/unfinished" ]; then
            # A comparison that stopped early ends the drawing too (a closed pipe).
            [ "$status" -eq 0 ] || cat "$work/compared"
            echo "the matrix could not draw shape $shape"
            exit 1
        fi
        frames=$((frames + $(wc -l <"$work/frames")))
        if [ "$status" -ne 0 ]; then
            # The frames that differ, or why the comparison stopped.
            grep -v '^[0-9]* of [0-9]* frames differ ' "$work/compared" || true
            differ=$(grep -c '^differs: ' "$work/compared" || true)
            failed=$((failed + (differ > 0 ? differ : 1)))
        fi
        rm -f "$work"/*.ppm
    else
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
    fi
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
