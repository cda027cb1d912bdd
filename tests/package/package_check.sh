#!/usr/bin/env bash
# The .deb as a distribution takes it: packed twice by scripts/package.sh (the two must be equal),
# checked by lintian, its binary's hardening, its contents, control fields, desktop entry and
# metainfo checked, unpacked into a temporary root and started from there in a private X server.
# Usage: tests/package/package_check.sh. Logs stay in build-package/check/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
ensure_packages "${PACKAGE_CHECK_PACKAGES[@]}" "${X_SESSION_PACKAGES[@]}"
source tests/e2e/xsession.sh

out=$PWD/build-package/check
e2e_name=package
source tests/e2e/checks.sh
root=

cleanup() {
    stop_app
    xs_stop
    [ -z "$root" ] || rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- Packing and lintian ------------------------------------------------------------------

deb=$(scripts/package.sh | tail -n 1)
rm -rf "$out"
mkdir -p "$out"
first=$(sha256sum "$deb" | cut -d' ' -f1)
scripts/package.sh >/dev/null
second=$(sha256sum "$deb" | cut -d' ' -f1)
echo "package: $deb sha256 $first, then $second"
check "a second run packs the same bytes" [ "$first" = "$second" ]

# Infos and pedantic tags are shown too, for a person to read; they do not fail the check.
lintian_rc=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$out/lintian.log" 2>&1 ||
    lintian_rc=$?
sed '/running with root privileges/d' "$out/lintian.log"
lintian_clean() { [ "$lintian_rc" -eq 0 ] && ! grep -qE '^[EW]: ' "$out/lintian.log"; }
check "lintian: no error, no warning (exit code $lintian_rc)" lintian_clean

# --- What is in it ------------------------------------------------------------------------

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents.txt"
has() { grep -qxF "$1" "$out/contents.txt"; }
id=org.kurvolant.Kurvolant
expected=(/usr/bin/kurvolant "/usr/share/applications/$id.desktop"
    "/usr/share/metainfo/$id.metainfo.xml" /usr/share/man/man1/kurvolant.1.gz
    /usr/share/doc/kurvolant/copyright /usr/share/doc/kurvolant/changelog.gz
    "/usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for path in "${expected[@]}"; do check "contains $path" has "$path"; done

field() { dpkg-deb -f "$deb" "$1"; }
not() { ! "$@"; }
check "depends on Qt's German translations" grep -qw qt6-translations-l10n <<<"$(field Depends)"
check "recommends the Wayland platform plugin" [ "$(field Recommends)" = qt6-wayland ]
check "the maintainer has an e-mail address" grep -qE '<[^@> ]+@[^@> ]+>$' <<<"$(field Maintainer)"
# The addresses are the build's settings; a web page that is not set is named nowhere.
setting() { sed -n "s/^$1:STRING=//p" build-package/CMakeCache.txt; }
check "the maintainer is the setting KURVOLANT_MAINTAINER" \
    [ "$(field Maintainer)" = "$(setting KURVOLANT_MAINTAINER)" ]
homepage=$(setting KURVOLANT_HOMEPAGE)
screenshot=$(setting KURVOLANT_SCREENSHOT)
echo "settings: homepage '$homepage', screenshot '$screenshot', maintainer '$(field Maintainer)'"
check "the Homepage field is the setting KURVOLANT_HOMEPAGE, absent when it is empty" \
    [ "$(field Homepage)" = "$homepage" ]

root=$(mktemp -d)
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin/kurvolant
# elf_has OPTION PATTERN: readelf OPTION of the binary shows PATTERN. (grep reads it all: a
# grep -q that stops early would fail the pipeline through readelf's broken pipe.)
elf_has() { readelf -W "$1" "$bin" | grep -E "$2" >/dev/null; }
check "position independent" elf_has -h 'Type: *DYN'
check "relro" elf_has -l GNU_RELRO
check "bound now" elf_has -d BIND_NOW
check "stack protector" elf_has --dyn-syms __stack_chk_fail
check "fortified calls" elf_has --dyn-syms '__[a-z]+_chk@'
check "stripped: no symbol table, no debug, comment or note sections" \
    not elf_has -S '\.symtab|\.debug|\.comment|\.note '

desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
check "appstreamcli accepts the metainfo" appstreamcli validate --no-net "$metainfo"
check "the desktop entry names the icon set" grep -qx "Icon=$id" "$desktop"
check "the metainfo launches the desktop entry" grep -qF "<launchable type=\"desktop-id\">$id.desktop<" "$metainfo"
check "the metainfo's newest release is the package's version" \
    grep -qF "<release version=\"$(field Version)\"" "$metainfo"
# web_addresses FILE: the http(s) addresses in FILE, one per line, sorted.
web_addresses() { grep -oE 'https?://[^<>" ]+' "$1" | sort -u || true; }
only_settings() {
    [ "$(web_addresses "$metainfo")" = "$(printf '%s\n' "$homepage" "$screenshot" | sed '/^$/d' | sort -u)" ]
}
check "the metainfo's web addresses are the settings' (homepage, screenshot), no others" only_settings
copyright=$root/usr/share/doc/kurvolant/copyright
check "the copyright's Source is the homepage, absent when it is empty" \
    [ "$(sed -n 's/^Source: //p' "$copyright")" = "$homepage" ]

# --- Started from the unpacked root -------------------------------------------------------

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version | head -n 1)
check "--version without a display prints the package's version" \
    [ "$version" = "kurvolant $(field Version)" ]

require "an X server with a window manager starts" xs_start "$out"
"$bin" >"$out/program.log" 2>&1 &
app_pid=$!
window=$(xs_find_window Kurvolant 20 || true)
require "the installed program shows its window" [ -n "$window" ]
icons=$(timeout 10 xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
echo "window icons: $icons"
# Qt's X11 plugin hands the window manager the sizes up to 128 pixels.
for size in 16 22 24 32 48 64 128; do
    check "the window icon has the ${size}-pixel picture" grep -qF "Icon ($size x $size)" <<<"$icons"
done
# Docks tie a window to its launcher by its X11 class: the desktop entry's StartupWMClass.
# (On Wayland the app id is the desktop entry's ID, see tests/app/app_setup_test.cpp.)
wm_class=$(timeout 10 xprop -id "$window" WM_CLASS || true)
echo "window class: $wm_class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
check "the desktop entry names a window class" [ -n "$startup_class" ]
check "the window's WM_CLASS is the desktop entry's StartupWMClass" \
    grep -qE "^WM_CLASS\(STRING\) = \"[^\"]*\", \"$startup_class\"\$" <<<"$wm_class"
check_closes "$window"

finish
