#!/usr/bin/env bash
# End to end: the real window as a screen reader sees it, in a private X server with a session bus
# and the AT-SPI bus of its own. accessibility_check.py prints the table of every control (role,
# name, description, value, states), drives each kind of control through AT-SPI (press, toggle,
# set text, set value, step) and compares passes and frames with the mouse's and keyboard's,
# follows the drawing area's description through values, a start, a stop and a reset, listens for
# the announcements, and measures the strip's contrast from screenshots, in the default and a
# dark scheme.
# Usage: tests/e2e/accessibility_e2e.sh BUILD_DIR. Screenshots and logs stay in
# BUILD_DIR/e2e-accessibility/ (or E2E_OUT).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
driver=$build/tests/e2e/kurvolant_pass_probe
out=${E2E_OUT:-$build/e2e-accessibility}
e2e_name="accessibility e2e"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
source "$here/checks.sh"

[ -x "$driver" ] || { echo "accessibility e2e: $driver is not built" >&2; exit 2; }
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    [ -x "$(command -v "$tool")" ] ||
        { echo "accessibility e2e: $tool is missing (ACCESSIBILITY_PACKAGES in scripts/deps.sh)" >&2; exit 2; }
done
# Debian's bindings are for Debian's Python, whatever python3 comes first in PATH.
python=/usr/bin/python3
$python -c 'import pyatspi' 2>/dev/null ||
    { echo "accessibility e2e: python3-pyatspi is missing (scripts/deps.sh)" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out/default" "$out/dark"
xs_start "$out"
end_session_on_exit

# in_bus SCHEME CMD...: CMD on a session bus of its own with the AT-SPI bus up (it answers with
# its address); the bus and everything on it end with CMD.
in_bus() {
    dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        launcher=$!
        source "$0"
        # Asked only once the launcher holds its name: a call before would start another.
        a11y_bus_up() {
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
                grep -q "boolean true" &&
                dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
                    org.a11y.Bus.GetAddress 2>/dev/null | grep -q "string \"unix:"
        }
        xs_wait 30 a11y_bus_up || echo "accessibility e2e: the AT-SPI bus did not come up" >&2
        "$@"; rc=$?
        kill $launcher 2>/dev/null; wait $launcher 2>/dev/null
        exit $rc' "$here/xsession.sh" "$@" 2>>"$out/bus.log"
}

echo "--- default scheme"
check "the window through AT-SPI, default scheme" \
    in_bus $python "$here/accessibility_check.py" "$driver" "$out/default" full "$build/app/kurvolant"
echo "--- dark scheme"
# GTK, loaded for its theme, would register the program a second time as an empty GTK
# application through its own AT-SPI bridge: NO_AT_BRIDGE leaves the tree to Qt's.
check "the strip's contrast, dark scheme" \
    in_bus env QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark NO_AT_BRIDGE=1 \
    $python "$here/accessibility_check.py" "$driver" "$out/dark" contrast "$build/app/kurvolant"

finish
