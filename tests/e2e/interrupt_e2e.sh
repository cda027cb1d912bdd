#!/usr/bin/env bash
# End to end: the real window in a private X server ended by a signal. During "Animation
# speichern …" each of SIGINT, SIGTERM, SIGHUP and SIGQUIT cancels the save without a question:
# no file is left, not even a temporary one, one line says "interrupted" and the status is
# 128 + the signal. An idle window closes on SIGHUP and SIGQUIT as on the other two: exit code 0,
# nothing said; so does one with its file dialog open, which would otherwise stay behind.
# Usage: tests/e2e/interrupt_e2e.sh BUILD_DIR. Logs stay in BUILD_DIR/e2e-interrupt/ (or E2E_OUT).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
program=$build/app/kurvolant
out=${E2E_OUT:-$build/e2e-interrupt}
e2e_name="interrupt e2e"
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/checks.sh"

[ -x "$program" ] || { echo "interrupt e2e: $program is not built" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out/home"
end_session_on_exit

declare -A number=([INT]=2 [TERM]=15 [HUP]=1 [QUIT]=3)

# recording_in PID FOLDER: the program has written bytes into a file of FOLDER, named or not.
recording_in() {
    local fd target size
    for fd in /proc/"$1"/fd/*; do
        target=$(readlink "$fd" 2>/dev/null) || continue
        [ "${target%/*}" = "$2" ] || continue
        size=$(stat -L -c %s "$fd" 2>/dev/null) || continue
        [ "$size" -gt 0 ] && return 0
    done
    return 1
}

FILL='rgb(255,255,208)'
drawn() { [ "$(count "$1" 240x417+0+0 "$FILL")" -gt 1000 ]; }

# open_dialog: Ctrl+Shift+A; prints the file dialog's window.
open_dialog() {
    timeout 30 xdotool windowfocus --sync "$window" >/dev/null || return 1
    xdotool key ctrl+shift+a
    timeout 30 xdotool search --sync --onlyvisible --name "^Animation speichern" | head -n 1
}

# start_save FOLDER: the file dialog, FOLDER/film.webm typed into it, and the recording under way.
start_save() {
    local dialog
    dialog=$(open_dialog)
    [ -n "$dialog" ] || return 1
    dialog_ready "$dialog" || return 1
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 15 "$1/film.webm"
    xdotool key Return
    # Polled often: a WebM of the window's size is recorded in a few seconds.
    local deadline=$(($(xs_now_ms) + 30000))
    until recording_in "$app_pid" "$1"; do
        [ "$(xs_now_ms)" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}

# ended_with PID STATUS: the program ends within 10 s (a loaded machine) with that status.
ended_with() {
    local rc=0
    xs_wait 10 xs_gone "$1" || { echo "      still running after 10 s"; return 1; }
    wait "$1" || rc=$?
    echo "      exit status $rc"
    [ "$rc" -eq "$2" ]
}

# scenario SIGNAL WHEN: the program started, SIGNAL sent while saving, idle or in the dialog.
scenario() {
    local signal=$1 when=$2 name="SIG$1 $2" folder=$out/saved-$1-$2
    mkdir -p "$folder"
    # As a terminal starts it: a run under nohup would pass its ignored SIGHUP on, and a
    # hangup ignored from the start rightly stays ignored.
    HOME=$out/home env --default-signal=HUP "$program" 2>"$folder.err" &
    app_pid=$!
    window=$(xs_find_window Kurvolant 30 || true)
    require "$name: the window appears" [ -n "$window" ]
    require "$name: its first frame is shown" shot_until "start-$1-$2" 30 drawn
    local status=0 line=""
    if [ "$when" = saving ]; then
        require "$name: an animation is being saved" start_save "$folder"
        status=$((128 + number[$signal]))
        line="kurvolant: interrupted"
    elif [ "$when" = in-dialog ]; then
        require "$name: the file dialog is open" eval '[ -n "$(open_dialog)" ]'
    fi
    check "$name: the signal is sent" kill "-$signal" "$app_pid"
    check "$name: the program ends with status $status" ended_with "$app_pid" "$status"
    app_pid=
    check "$name: it says '$line' and nothing else" [ "$(cat "$folder.err")" = "$line" ]
    check "$name: no file is left, not even a temporary one" [ -z "$(ls -A "$folder")" ]
}

require "an X server with a window manager starts" xs_start "$out"
for signal in INT TERM HUP QUIT; do scenario "$signal" saving; done
for signal in HUP QUIT; do scenario "$signal" idle; done
scenario TERM in-dialog
finish
