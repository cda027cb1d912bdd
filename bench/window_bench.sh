#!/usr/bin/env bash
# Window benchmark: the real window in a private X server, animated for SECONDS (default 10).
# Reports the ticks per second reached (aim: at least 99 of the 100 the timer asks for) and the
# CPU time of the program per second of animation (aim: at most 5 % of one core), beside that
# of the X server, which puts every frame on the screen (aim for both: at most 7 %).
# Usage: bench/window_bench.sh BUILD_DIR [SECONDS]   (the default preset builds the driver)
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [SECONDS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
seconds=${2:-10}
driver=$build/bench/kurvolant_window_ticks
out=$build/window_bench
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
source "$root/tests/e2e/xsession.sh"
ensure_packages "${X_SESSION_PACKAGES[@]}"

[ -x "$driver" ] || { echo "window_bench: $driver is not built" >&2; exit 2; }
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

declare -A figure
while read -r key value; do
    case $key in
        start) x_start=$(cpu_seconds "$XS_DISPLAY_PID") ;;
        stop) x_stop=$(cpu_seconds "$XS_DISPLAY_PID") ;;
        *) figure[$key]=$value ;;
    esac
done < <("$driver" "$seconds" 2>"$out/driver.log")

[ -n "${figure[cpu_per_second]:-}" ] && [ -n "${x_stop:-}" ] ||
    { echo "window_bench: the driver gave no figures (see $out/driver.log)" >&2; exit 1; }

awk -v tps="${figure[ticks_per_second]}" -v ticks="${figure[ticks]}" -v s="${figure[seconds]}" \
    -v cpu="${figure[cpu_per_second]}" -v x0="$x_start" -v x1="$x_stop" 'BEGIN {
    xcpu = (x1 - x0) / s
    printf "ticks per second  %6.1f    aim >= 99    %-6s  (%d ticks in %.2f s)\n", tps,
           (tps >= 99 ? "met" : "MISSED"), ticks, s
    printf "program CPU       %6.1f %%  aim <= 5 %%   %-6s  (of one core)\n", 100 * cpu,
           (cpu <= 0.05 ? "met" : "MISSED")
    printf "X server CPU      %6.1f %%                        (of one core, same span)\n", 100 * xcpu
    printf "program + X       %6.1f %%  aim <= 7 %%   %-6s\n", 100 * (cpu + xcpu),
           (cpu + xcpu <= 0.07 ? "met" : "MISSED")
}'
