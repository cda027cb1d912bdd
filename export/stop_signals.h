#pragma once
// SIGINT, SIGTERM, SIGHUP and SIGQUIT as a request to stop the work in hand and end. The handler
// only notes the first signal and wakes whoever listens; the work looks at the note between its
// steps, gives up and removes its unfinished file, and the program then ends with the signal's
// status. Work that has not ended a short while after the signal (a write the system holds up)
// is cut short: the named temporary files are removed and the program ends at once. Plain POSIX.

namespace kurvolant {

// Installs the handlers for the rest of the program's life (again: only wake_fd changes).
// wake_fd, when not -1, gets one byte per signal; it should not block. A SIGHUP ignored from
// the start (nohup) stays ignored. False when a handler cannot be installed (that signal then
// keeps its default action).
bool WatchStopSignals(int wake_fd = -1);

// The first of those signals received, 0 while none has been. Safe from any thread.
int StopSignal();

// Held while work runs that a signal must not wait for without end (an export, a recording):
// from the signal on, such work has two seconds to end before the program ends without it.
class StopGuard {
public:
    StopGuard();
    ~StopGuard();
    StopGuard(const StopGuard&) = delete;
    StopGuard& operator=(const StopGuard&) = delete;
};

// Noted by work that a stop signal cut short, its file removed. Safe from any thread.
void NoteInterrupted();
bool Interrupted();

// Ends the program for signo once the work is tidied away: "kurvolant: interrupted" on stderr
// when work was interrupted, the standard streams flushed, then death by the signal itself, so
// that a shell sees it (status 128 + signo) and a script's loop stops. SIGQUIT, whose default
// action would leave a core dump, exits with status 131 instead.
[[noreturn]] void EndBySignal(int signo);

}  // namespace kurvolant
