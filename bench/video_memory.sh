#!/usr/bin/env bash
# Video memory benchmark: the real program records the whole default roll at a large size, once
# per format, and GNU time reports each run's peak resident memory and times. Aim: at most about
# eight frames' worth of pixels (8192x4096 RGBA: 128 MiB a frame, so 1.2 GB). WebM cannot meet
# it: libvpx alone holds some 70 bytes a pixel whatever its settings (2.3 GB at 8192x4096), most
# of it room for tokens that it clears when it starts. Prints per format the peak in MB and in
# frames' worth (peak / one frame's bytes), the wall and CPU time (user + system: all threads)
# and the file's size.
# Usage: bench/video_memory.sh PROGRAM [SIZE [SCALE [FORMAT...]]]
#   PROGRAM  the kurvolant binary (build/app/kurvolant)
#   SIZE     drawing area, default 4096x2048; SCALE default 2 (8192x4096 device pixels)
#   FORMAT   gif, mp4, webm (default all three)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [SIZE [SCALE [FORMAT...]]]" >&2; exit 2; }
program=$1
size=${2:-4096x2048}
scale=${3:-2}
shift $(($# < 3 ? $# : 3))
formats=("$@")
[ ${#formats[@]} -gt 0 ] || formats=(gif mp4 webm)
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
ensure_packages "${VIDEO_BENCH_PACKAGES[@]}"
[ -x "$program" ] || { echo "video_memory: $program is not executable" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
w=${size%x*} h=${size#*x}
frame_mib=$(awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN { printf "%.1f", w * s * h * s * 4 / 1048576 }')
echo "whole default roll at ${size}, scale ${scale}: one frame ${frame_mib} MiB"
printf '%-5s %12s %8s %8s %8s %12s\n' format "peak RSS MB" "frames'" "wall s" "cpu s" "file bytes"
for format in "${formats[@]}"; do
    file=$out/roll.$format
    if ! /usr/bin/time -f '%M %e %U %S' -o "$out/time" "$program" --export "$file" --size "$size" \
        --scale "$scale" 2>"$out/err"; then
        echo "$format: the export failed:" >&2
        cat "$out/err" >&2
        exit 1
    fi
    read -r rss_kib wall user sys <"$out/time"
    per_frame=$(awk -v kib="$rss_kib" -v f="$frame_mib" 'BEGIN { printf "%.1f", kib / 1024 / f }')
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
    printf '%-5s %12d %8s %8s %8s %12d\n' "$format" $((rss_kib * 1024 / 1000000)) "$per_frame" \
        "$wall" "$cpu" \
        "$(stat -c %s "$file")"
    rm -f "$file"
done
