#!/usr/bin/env bash
# End to end with a real screen reader: Orca 43 walks a face by keys, in German and in English,
# and its speech, captured as text, is checked step by step (what is said, once, in which
# language, with no symbol read out as a word). Each language runs on an X display, a session bus
# and an AT-SPI bus of its own, side by side.
#   window: build/app/kurvolant, and with --lang en (tests/orca/window_walk.py);
#   page:   build-web/site/ served on 127.0.0.1, in Chromium with its accessibility tree on,
#           not headless, on the session's display (tests/orca/page_walk.py).
# Usage: tests/orca/orca_e2e.sh window|page BUILD_DIR [LANG...]  (LANG: de, en; both by default)
# Each language's transcript (transcript-FACE-LANG.txt and .json), Orca's debug log and the
# speech log stay in BUILD_DIR/e2e-orca-FACE/LANG/ (or E2E_OUT/LANG/). KV_ORCA_PACE: seconds a
# character that the capture takes to "say" it (0 by default: at once), to see what later speech
# cuts off.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 window|page BUILD_DIR [de] [en]" >&2; exit 2; }
face=$1
build=$(cd "$2" && pwd)
shift 2
langs=("$@")
[ ${#langs[@]} -gt 0 ] || langs=(de en)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${E2E_OUT:-$build/e2e-orca-$face}
pace=${KV_ORCA_PACE:-0}

case $face in
    window) target=$build/app/kurvolant ;;
    page) target=$root/build-web/site ;;
    *) echo "orca e2e: no face $face (window or page)" >&2; exit 2 ;;
esac
[ -e "$target" ] || { echo "orca e2e: $target is not built" >&2; exit 2; }
for tool in orca speech-dispatcher xdotool localedef dbus-run-session \
    /usr/libexec/at-spi-bus-launcher /usr/lib/speech-dispatcher-modules/sd_generic; do
    command -v "$tool" >/dev/null ||
        { echo "orca e2e: $tool is missing (ACCESSIBILITY_PACKAGES in scripts/deps.sh)" >&2; exit 2; }
done
[ "$face" != page ] || command -v chromedriver >/dev/null ||
    { echo "orca e2e: chromedriver is missing (WEB_TEST_PACKAGES in scripts/deps.sh)" >&2; exit 2; }

source "$root/tests/e2e/xsession.sh"
source "$here/orca_session.sh"
rm -rf "$out"
mkdir -p "$out"

# walk LANG: one language's walk on a display and buses of its own; its output in LANG.log.
walk() {
    local lang=$1 dir=$out/$1
    mkdir -p "$dir"
    trap 'xs_stop' EXIT
    xs_start "$dir" || return 1
    orca_home "$dir/session" "$lang" "$pace" >"$dir/env" || return 1
    # The bus and everything on it (the AT-SPI bus, speech-dispatcher, Orca, the program) end
    # with the walk.
    dbus-run-session -- bash -c '
        set -a; source "$1"; set +a
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        launcher=$!
        source "$2"
        a11y_bus_up() {
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
                grep -q "boolean true" &&
                dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
                    org.a11y.Bus.GetAddress 2>/dev/null | grep -q "string \"unix:"
        }
        xs_wait 30 a11y_bus_up || echo "orca e2e: the AT-SPI bus did not come up" >&2
        shift 2
        /usr/bin/python3 "$@"; rc=$?
        kill $launcher 2>/dev/null; wait $launcher 2>/dev/null
        exit $rc' bash "$dir/env" "$root/tests/e2e/xsession.sh" \
        "$here/${face}_walk.py" "$target" "$dir" "$lang" 2>>"$dir/bus.log"
}

start=$SECONDS
declare -A running=()
for lang in "${langs[@]}"; do
    ( walk "$lang" ) >"$out/$lang.log" 2>&1 &
    running[$lang]=$!
done
failed=()
for lang in "${langs[@]}"; do
    status=0
    wait "${running[$lang]}" || status=$?
    sed "s/^/[$lang] /" "$out/$lang.log"
    [ "$status" = 0 ] || failed+=("$lang")
done
echo "orca e2e $face: transcripts in $out/*/transcript-$face-*.txt ($((SECONDS - start)) s)"
[ ${#failed[@]} -eq 0 ] || { echo "orca e2e $face failed: ${failed[*]}" >&2; exit 1; }
echo "orca e2e $face passed"
