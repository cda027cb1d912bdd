#!/usr/bin/env bash
# web_e2e.sh BUILD [--page-built] [--jobs N]: builds the page (scripts/web.sh) and checks it in
# headless Chromium against the desktop program BUILD/app/kurvolant: at the design's size
# (tests/web/web_e2e.py), on emulated phones, a tablet and desktops (tests/web/devices_e2e.py), its
# layout on phones, a tablet and screens (tests/web/layout_e2e.py), for a screen reader and the
# accessibility checkers (tests/web/a11y_e2e.py, with axe-core and Lighthouse as pinned in
# tests/web/package-lock.json, installed into tests/web/node_modules), in another site's frame and
# as a link to a setting (tests/web/embed_e2e.py), in headless Firefox ESR through its WebDriver
# BiDi (tests/web/firefox_e2e.py), in WebKitGTK through its WebKitWebDriver on a private Xvfb
# (tests/web/webkit_e2e.py), both of them through the event scripts too, in English and the
# pseudo-language (tests/web/language_e2e.py), without a server or a network and when it cannot
# start (tests/web/offline_e2e.py), on shared and changing servers, under its strict policy and in
# sandboxed frames (tests/web/trust_e2e.py), and through the demonstration's event scripts against
# the session's own run of them, BUILD/tests/session/kurvolant_script_report
# (tests/web/scripts_e2e.py; the table's driver, tests/web/event_scripts.py, shared with the Firefox
# and WebKit scripts), and time in the user's hands, its keys, steps, moments, paces and links
# against the program's pictures (tests/web/time_e2e.py), and "Animation speichern …" in Chromium
# and Firefox against the program's GIF, frame by frame, and its WebM where the engine writes one,
# by ffprobe against the program's (tests/web/animation_e2e.py).
#
# The thirteen scripts run side by side, N at a time (by default half the CPUs this runs on, at
# least one), each with its own server, browsers, host pages and folder: build-web/e2e/NAME/
# holds its pictures and downloads, build-web/e2e/NAME.log its output. All of them run; the
# failing ones are named at the end with the end of their logs. --page-built: the caller has
# built the page already (build-web/site/, build-web/kurvolant.html).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=
page_built=false
jobs=$(( $(nproc) / 2 ))
while [ $# -gt 0 ]; do
    case $1 in
        --page-built) page_built=true ;;
        --jobs) jobs=${2:?--jobs needs a number}; shift ;;
        --jobs=*) jobs=${1#--jobs=} ;;
        -*) echo "usage: tests/web/web_e2e.sh BUILD [--page-built] [--jobs N]" >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
build=$(realpath "${build:-build}")
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1

source scripts/deps.sh
ensure_packages "${WEB_TEST_PACKAGES[@]}"
# npm comes with a Node.js from nodejs.org; Debian packs it apart.
command -v npm >/dev/null || ensure_packages npm

$page_built || scripts/web.sh >/dev/null
for built in build-web/site/index.html build-web/kurvolant.html; do
    [ -f "$built" ] || { echo "web_e2e.sh: $built missing (build the page: scripts/web.sh)" >&2; exit 1; }
done
# The checkers at the locked versions; an unchanged lock file is not installed twice.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.kv-installed-lock 2>/dev/null; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
        cp package-lock.json node_modules/.kv-installed-lock)
fi
out=build-web/e2e
rm -rf "$out"
mkdir -p "$out"

program=$build/app/kurvolant
# The longest first, so that none of them is left to run alone at the end.
scripts=(language layout a11y trust web devices offline embed firefox animation time webkit scripts)
declare -A args=([web]=$program [devices]=$program [embed]=$program [firefox]=$program
    [offline]=$program [time]=$program [animation]=$program [webkit]=$program)
# The session's own run of the event scripts, for the scripts that run them in an engine.
report_tool=$build/tests/session/kurvolant_script_report
declare -A reports=([scripts]=$report_tool [firefox]=$report_tool [webkit]=$report_tool)

# Each script in a process group of its own: an interrupted run ends its browsers too, after
# the scripts' own cleanup (SIGINT is Python's KeyboardInterrupt, which runs their finally).
declare -A running=()
end_running() {
    local pid _
    [ ${#running[@]} -gt 0 ] || return 0
    for pid in "${!running[@]}"; do kill -INT -- -"$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do
        for pid in "${!running[@]}"; do
            kill -0 -- -"$pid" 2>/dev/null || unset "running[$pid]"
        done
        [ ${#running[@]} -gt 0 ] || return 0
        sleep 0.2
    done
    for pid in "${!running[@]}"; do kill -KILL -- -"$pid" 2>/dev/null || true; done
}
trap end_running EXIT
trap 'exit 130' INT TERM

declare -A started=()
failed=()
# Debian's Selenium is for Debian's python3, whatever python3 comes first on PATH.
start() {
    local name=$1
    mkdir -p "$out/$name"
    set -m
    /usr/bin/python3 "tests/web/${name}_e2e.py" ${args[$name]:+"${args[$name]}"} \
        ${reports[$name]:+"${reports[$name]}"} "$out/$name" >"$out/$name.log" 2>&1 &
    set +m
    running[$!]=$name
    started[$name]=$SECONDS
}
# Waits for one script to end and reports it.
reap() {
    local pid status=0 name
    wait -n -p pid "${!running[@]}" || status=$?
    name=${running[$pid]}
    unset "running[$pid]"
    printf '%-8s %s after %3d s (%s.log)\n' "$name" \
        "$([ "$status" = 0 ] && echo passed || echo FAILED)" \
        $((SECONDS - started[$name])) "$out/$name"
    [ "$status" = 0 ] || failed+=("$name")
}

echo "web e2e: ${#scripts[@]} scripts, $jobs at a time"
for name in "${scripts[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do reap; done
    start "$name"
done
while [ ${#running[@]} -gt 0 ]; do reap; done
trap - EXIT

if [ ${#failed[@]} -gt 0 ]; then
    for name in "${failed[@]}"; do
        echo
        echo "=== $name failed: $out/$name.log, its FAIL lines and its end:"
        grep '^FAIL ' "$out/$name.log" || true
        echo "---"
        tail -n 25 "$out/$name.log"
    done
    echo
    echo "web e2e failed: ${failed[*]}"
    exit 1
fi
echo "web e2e passed (${SECONDS} s)"
