# Sourced by the window e2e test and the window benchmark: a private X server with a window
# manager (so that a close request reaches the window), and helpers to find, drive and close it.
# Needs the Debian packages xvfb, openbox, x11-utils, xdotool, wmctrl (scripts/deps.sh names them).

XS_PIDS=()        # X server and window manager, stopped by xs_stop
XS_DISPLAY_PID=   # the X server alone, for the benchmark's CPU figures

# xs_now_ms: wall clock in milliseconds.
xs_now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

# xs_wait SECONDS CMD...: runs CMD every 50 ms until it succeeds; fails after SECONDS.
xs_wait() {
    local deadline=$(($(xs_now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(xs_now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

xs_answers() { DISPLAY=$1 xdpyinfo >/dev/null 2>&1; }
# xs_alive PID: the process runs; an exited one not yet reaped (state Z) does not count.
xs_alive() {
    local stat
    # read, not $(<...): under set -e a missing file there ends the whole shell.
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}
xs_wm_running() { wmctrl -m >/dev/null 2>&1; }

# xs_start LOGDIR: starts Xvfb on the first free display from :90 and openbox on it, exports
# DISPLAY. Another program may take a display between our look and Xvfb's, so a server that
# dies is followed by the next number; and as the winner of that race answers at the number too
# before the loser has gone, ours is the server only once the display's lock holds its pid.
xs_start() {
    local logdir=$1 n pid tool
    for tool in Xvfb openbox xdpyinfo xwininfo xdotool wmctrl; do
        command -v "$tool" >/dev/null ||
            { echo "xsession: $tool is missing (see X_SESSION_PACKAGES in scripts/deps.sh)" >&2; return 1; }
    done
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        # -noreset: by default the server resets when its last client leaves (our own probe),
        # and a client connecting meanwhile is refused.
        Xvfb ":$n" -screen 0 "${XS_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >"$logdir/xvfb.log" 2>&1 &
        pid=$!
        # Up when it answers; gone when it lost the race for the display.
        if xs_wait 30 xs_up_or_gone "$n" "$pid" && xs_alive "$pid"; then
            XS_PIDS+=("$pid")
            XS_DISPLAY_PID=$pid
            export DISPLAY=":$n"
            break
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$XS_DISPLAY_PID" ] || { echo "xsession: no X server came up" >&2; return 1; }

    openbox --sm-disable >"$logdir/openbox.log" 2>&1 &
    XS_PIDS+=("$!")
    xs_wait 30 xs_wm_running || { echo "xsession: openbox did not start" >&2; return 1; }

    # The program under test sees only this display, on X, and no session bus but one the
    # script starts itself: copies side by side share nothing.
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    export QT_QPA_PLATFORM=xcb
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
}

# xs_holds N PID: the lock of display N names PID (Xvfb writes it there, padded to 10 columns).
xs_holds() {
    local holder
    read -r holder 2>/dev/null <"/tmp/.X$1-lock" || return 1
    [ "$holder" = "$2" ]
}
# xs_up_or_gone N PID: our server at display N answers, or it is gone.
xs_up_or_gone() { { xs_holds "$1" "$2" && xs_answers ":$1"; } || ! xs_alive "$2"; }

# xs_stop: stops openbox and the X server, newest first.
xs_stop() {
    local i pid
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XS_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        xs_wait 5 xs_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XS_PIDS=()
    [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && rm -rf "$XDG_RUNTIME_DIR"
    return 0
}

xs_gone() { ! xs_alive "$1"; }

# xs_find_window TITLE SECONDS: prints the id of the visible window titled exactly TITLE.
xs_find_window() {
    timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# xs_click WINDOW X Y: a left click at X,Y of the window's client area. No --sync: it waits
# for a move that never comes when the pointer is already there; the server keeps the order.
xs_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# xs_close WINDOW: the window manager's polite close, as the title bar's close button.
xs_close() { wmctrl -i -c "$1"; }
