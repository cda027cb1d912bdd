#!/bin/sh
# export_frames_check.sh KURVOLANT EXPORT_FRAMES FRAMES...: EXPORT_FRAMES makes the program's
# files. For a few frames of one shape drawn by FRAMES (the native kurvolant_frame_matrix), the
# PNG files EXPORT_FRAMES writes are byte for byte those of `KURVOLANT --export` with the same
# values; and a line whose picture is another frame's is found and named.
set -eu
kurvolant=$1
export_frames=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tool" "$work/program"

# P outside the ellipse: a shape the frame matrix's CTest test does not draw.
"$@" "$work" 6 >"$work/frames"
# Every scale after 137 ticks, and a long roll at the scale where no length is whole.
awk '$4 == 137 || ($4 == 1500 && $5 == 0.359375)' "$work/frames" >"$work/few"
[ "$(wc -l <"$work/few")" -eq 8 ] || {
    echo "expected 8 frames of the matrix, found:"
    cat "$work/few"
    exit 1
}
"$export_frames" --png-dir "$work/tool" "$work/few"

failed=0
while read -r a b d ticks scale size ppm; do
    name=$(basename "${ppm%.ppm}").png
    "$kurvolant" --export "$work/program/$name" --a "$a" --b "$b" --d "$d" --ticks "$ticks" \
        --scale "$scale" --size "$size"
    if ! cmp "$work/program/$name" "$work/tool/$name"; then
        echo "not the program's file: a=$a b=$b d=$d ticks=$ticks scale=$scale"
        failed=$((failed + 1))
    fi
done <"$work/few"
[ "$failed" -eq 0 ] || exit 1
echo "8 PNG files of kurvolant_export_frames are those of kurvolant --export byte for byte"

# The picture after 1 tick named on the line of 137 ticks at scale 1.5.
awk '$4 == 1 && $5 == 1.5 { p = $7 } $4 == 137 && $5 == 1.5 { l = $0 }
     END { sub(/[^ ]*$/, p, l); print l }' "$work/frames" >"$work/planted"
if "$export_frames" "$work/planted" >"$work/found"; then
    echo "a frame that is not its line's export passed:"
    cat "$work/planted" "$work/found"
    exit 1
fi
grep -q '^differs: a=77 b=33 d=101 ticks=137 scale=1.5 .* pixels' "$work/found" || {
    echo "the planted frame was not named:"
    cat "$work/found"
    exit 1
}
echo "a frame that is not its line's export is named: $(head -n 1 "$work/found")"
