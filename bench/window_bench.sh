#!/usr/bin/env bash
# Window benchmark: the real window in a private X server, animated for SECONDS (default 10),
# against its floor, a bare window of the same size that repaints a 250x200 piece of a ready
# image every 10 ms (bench/floor_window.cpp). The two run alternately, ROUNDS times (default 3),
# in the same X server, so that the ratio of each round is taken under the same load.
# Per run: ticks per second (aim for the window: at least 99 of the 100 the timer asks for),
# frames shown per second, CPU of the program and of the X server per second of animation, the
# program's context switches per second (all its threads, voluntary and not) and program + X
# server CPU per frame shown.
# Summary: medians, and the ratio of program + X server, window to floor, per round (aim: at
# most 0.85).
# Usage: bench/window_bench.sh BUILD_DIR [SECONDS [ROUNDS]]   (the default preset builds both)
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: $0 BUILD_DIR [SECONDS [ROUNDS]]" >&2; exit 2; }
build=$(cd "$1" && pwd)
seconds=${2:-10}
rounds=${3:-3}
window=$build/bench/kurvolant_window_ticks
floor=$build/bench/kurvolant_floor_window
out=$build/window_bench
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/tests/e2e/xsession.sh"
ensure_packages "${X_SESSION_PACKAGES[@]}"

for program in "$window" "$floor"; do
    [ -x "$program" ] || { echo "window_bench: $program is not built" >&2; exit 2; }
done
mkdir -p "$out"
trap xs_stop EXIT
trap 'exit 130' INT TERM
xs_start "$out"

# cpu_seconds PID: user + system time of a process so far (fields 14 and 15 of its stat,
# counted after the command name, which may hold spaces).
clk_tck=$(getconf CLK_TCK)
cpu_seconds() {
    local stat rest
    read -r stat <"/proc/$1/stat"
    rest=${stat##*) }
    read -r -a f <<<"$rest"
    awk -v u="${f[11]}" -v s="${f[12]}" -v hz="$clk_tck" 'BEGIN {printf "%.3f", (u + s) / hz}'
}

# measure NAME PROGRAM: one run; prints "NAME tps shown program% x% switches/s" (the program's
# context switches, all threads, as its driver counts them).
measure() {
    local name=$1 program=$2 key value x_start= x_stop=
    declare -A figure=()
    while read -r key value; do
        case $key in
            start) x_start=$(cpu_seconds "$XS_DISPLAY_PID") ;;
            stop) x_stop=$(cpu_seconds "$XS_DISPLAY_PID") ;;
            *) figure[$key]=$value ;;
        esac
    done < <("$program" "$seconds" 2>>"$out/$name.log")
    [ -n "${figure[switches_per_second]:-}" ] && [ -n "$x_stop" ] ||
        { echo "window_bench: $name gave no figures (see $out/$name.log)" >&2; exit 1; }
    awk -v n="$name" -v tps="${figure[ticks_per_second]}" -v shown="${figure[shown_per_second]}" \
        -v cpu="${figure[cpu_per_second]}" -v x0="$x_start" -v x1="$x_stop" \
        -v cs="${figure[switches_per_second]}" -v s="${figure[seconds]}" 'BEGIN {
        printf "%s %.1f %.1f %.2f %.2f %.0f\n", n, tps, shown, 100 * cpu, 100 * (x1 - x0) / s,
               cs }'
}

echo "X server: $(xdpyinfo | awk '/vendor release/ {print "release " $4}'), Qt reads" \
     "$(QT_QPA_PLATFORM=xcb "$window" --refresh-rate 2>/dev/null || echo '?') Hz;" \
     "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results=$out/results.txt
: >"$results"
for ((round = 1; round <= rounds; round++)); do
    # Which goes first alternates too, so that neither always follows the other.
    if ((round % 2)); then order=(window floor); else order=(floor window); fi
    for name in "${order[@]}"; do
        if [ "$name" = window ]; then program=$window; else program=$floor; fi
        measure "$name" "$program" | sed "s/^/$round /" >>"$results"
    done
    # Per round: each run's figures and program + X in ms of CPU per frame shown.
    awk -v r="$round" '$1 == r {
        printf "%s %-6s ticks/s %5.1f  shown/s %5.1f  program %5.2f %%  X %5.2f %%  switches/s %4d" \
               "  CPU/shown frame %.3f ms\n", $1, $2, $3, $4, $5, $6, $7, 10 * ($5 + $6) / $4
    }' "$results"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

awk '
function median(a, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
        t = a[j]; a[j] = a[j - 1]; a[j - 1] = t
    }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    k = $2; n[k]++
    tps[k, n[k]] = $3; shown[k, n[k]] = $4; prog[k, n[k]] = $5; x[k, n[k]] = $6
    cs[k, n[k]] = $7; frame[k, n[k]] = 10 * ($5 + $6) / $4
    sum[$1, k] = $5 + $6; shown_of[$1, k] = $4
}
END {
    printf "\n%-7s %9s %9s %10s %8s %8s %11s %15s\n", "median", "ticks/s", "shown/s",
           "program %", "X %", "sum %", "switches/s", "ms/shown frame"
    for (ki = 1; ki <= 2; ki++) {
        k = ki == 1 ? "window" : "floor"
        for (i = 1; i <= n[k]; i++) {
            a1[i] = tps[k, i]; a2[i] = shown[k, i]; a3[i] = prog[k, i]; a4[i] = x[k, i]
            a5[i] = prog[k, i] + x[k, i]; a6[i] = cs[k, i]; a7[i] = frame[k, i]
        }
        printf "%-7s %9.1f %9.1f %10.2f %8.2f %8.2f %11.0f %15.3f\n", k, median(a1, n[k]),
               median(a2, n[k]), median(a3, n[k]), median(a4, n[k]), median(a5, n[k]),
               median(a6, n[k]), median(a7, n[k])
    }
    printf "\nwindow / floor, program + X, per round:"
    for (r = 1; r <= n["window"]; r++) {
        ratio[r] = sum[r, "window"] / sum[r, "floor"]
        printf " %.2f", ratio[r]
    }
    printf "\nCPU per shown frame, window / floor, per round:"
    for (r = 1; r <= n["window"]; r++) {
        fr[r] = (sum[r, "window"] / shown_of[r, "window"]) / (sum[r, "floor"] / shown_of[r, "floor"])
        printf " %.2f", fr[r]
    }
    m = median(ratio, n["window"])
    printf "\nmedian ratio %.2f   aim <= 0.85   %s\n", m, (m <= 0.85 ? "met" : "MISSED")
}' "$results"
