#!/usr/bin/env bash
# Builds the program with Debian's hardening flags and packs it as a .deb that comes out byte for
# byte the same on every run from the same commit. Prints the package's path; exits non-zero on
# failure. Uses build-package/ (the package preset).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Every time stamp in the package is the last commit's (outside git: the changelog's).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l data/debian-changelog.in -STimestamp)
fi
export SOURCE_DATE_EPOCH

# Debian's flags: PIE (the compiler's default), relro and bind-now, fortify, stack protector;
# the build path mapped away. CMake reads no CPPFLAGS, so they join the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

build=build-package
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "$(nproc)"

root=$build/deb-root
rm -rf "$root"
DESTDIR="$PWD/$root" cmake --install "$build" >/dev/null
# As Debian's own packages: no symbols, no compiler comment or note sections.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/kurvolant"

# Modes and times independent of the umask and of when the files were made.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/kurvolant"

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

# The libraries' packages, as dpkg-shlibdeps finds them (it wants a debian/control to read).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
printf 'Source: kurvolant\n\nPackage: kurvolant\nArchitecture: any\n' >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "$OLDPWD/$root/usr/bin/kurvolant")
shlibs=${shlibs#shlibs:Depends=}

arch=$(dpkg --print-architecture)
size=$(du -s -k --apparent-size "$root/usr" | cut -f1)
sed -e "s/{{ARCHITECTURE}}/$arch/" -e "s/{{INSTALLED_SIZE}}/$size/" \
    -e "s/{{SHLIBS_DEPENDS}}/$shlibs/" "$build/data/control.in" >"$root/DEBIAN/control"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

version=$(sed -n 's/^Version: //p' "$root/DEBIAN/control")
deb=$build/kurvolant_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
