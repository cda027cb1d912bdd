# Sourced by run.sh and test.sh: makes sure Debian packages are installed.
# ensure_packages PKG...: installs the missing ones with apt-get when root, else names them.

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them (as root: apt-get install ${missing[*]}) and run this again." >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run (a second script, an unattended upgrade) may hold the lock for a while.
    local apt=(apt-get -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building the program needs, and Qt's own texts in German that it loads; FFmpeg's libraries
# and giflib write the animations. fonts-dejavu-core is the pinned font: the marker letters are
# baked at build time from its DejaVuSans.ttf (KURVOLANT_LETTER_FONT in CMakeLists.txt). Qt's
# lrelease and lupdate (qt6-l10n-tools, found through qt6-tools-dev's CMake package) build the
# window's English catalogue (i18n/); python3 makes its pseudo-language for the layout tests.
# Qt Multimedia plays the window's tone that follows P's height.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core
    qt6-translations-l10n libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libgif-dev
    qt6-l10n-tools qt6-tools-dev python3 qt6-multimedia-dev)

# What the tests need beyond the test frameworks: Qt's SVG renderer to check the scalable icon,
# FFmpeg's tools to decode and probe the animations.
APP_TEST_PACKAGES=(qt6-svg-dev ffmpeg)

# What packing the .deb needs (dpkg-shlibdeps reads the binary through file) and checking it.
PACKAGE_PACKAGES=(dpkg-dev file)
PACKAGE_CHECK_PACKAGES=(lintian appstream desktop-file-utils)

# What the window's end-to-end test and benchmark need: a private X server, a window manager
# to deliver the close request, tools to find and click the window and to read its pixels,
# xrdb to set a desktop's scale, and Qt's GTK platform theme to run it under a dark theme.
X_SESSION_PACKAGES=(xvfb openbox x11-utils xdotool wmctrl imagemagick x11-xserver-utils
    qt6-gtk-platformtheme)

# What the accessibility end-to-end test needs: a session bus of its own, the AT-SPI registry
# that screen readers talk to, and Debian's Python bindings to read and drive the window with;
# for the walks with a real screen reader (tests/orca/): Orca, speech-dispatcher (its generic
# module writes Orca's speech to a file), xdotool for the keys, and the locales' sources that
# localedef builds Orca's German and English locales from.
ACCESSIBILITY_PACKAGES=(dbus at-spi2-core python3-pyatspi orca speech-dispatcher xdotool locales)

# What the Wayland end-to-end test needs: a compositor that runs headless and takes screenshots,
# and Qt's Wayland platform.
WAYLAND_PACKAGES=(weston qt6-wayland)

# What the aarch64 stage needs (scripts/cross_check.sh): Debian's cross compiler, qemu's user-mode
# emulation, and GoogleTest's sources to build for aarch64.
CROSS_PACKAGES=(cmake make g++-aarch64-linux-gnu qemu-user googletest xz-utils)

# What the fuzzing run needs (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What the WebAssembly stage needs: Debian's emscripten (its system libraries come prebuilt, so it
# works offline), and node to run what it builds.
WASM_PACKAGES=(cmake make emscripten nodejs)

# What building the page needs (scripts/web.sh): the WebAssembly tools, and Debian's python3 to
# serve it.
WEB_PACKAGES=(cmake make emscripten nodejs python3)

# What testing the page in a real browser needs (tests/web/web_e2e.sh, bench/web_bench.sh):
# headless Chromium, its WebDriver and Debian's Selenium for /usr/bin/python3, and ImageMagick to
# read the desktop program's pictures; Firefox ESR, a second engine, driven through its own
# WebDriver BiDi over Debian's websockets; WebKitGTK, a third, through its WebKitWebDriver (its
# MiniBrowser) on a private Xvfb.
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium imagemagick firefox-esr
    python3-websockets webkit2gtk-driver xvfb)

# What the video memory benchmark needs (bench/video_memory.sh): GNU time for the peak resident
# size of each recording.
VIDEO_BENCH_PACKAGES=(time)
