#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT as a close request that asks nothing: the window closes as
// through its close button (its close handler runs; it does not ask while StopSignal() of
// export/stop_signals.h is set), a save in progress is cancelled and its file removed, and the
// event loop ends, instead of the program being killed mid-frame.

class QWidget;

namespace kurvolant {

// Installs the handlers for the program's lifetime; at most one window at a time. Returns false
// when the signals cannot be watched (the default action then stays).
bool CloseOnTerminationSignals(QWidget* window);

}  // namespace kurvolant
