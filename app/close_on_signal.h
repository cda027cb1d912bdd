#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT as a close request that asks nothing: the window closes
// (its close handler runs), a save in progress is cancelled and its file removed, and the event
// loop ends, instead of the program being killed mid-frame.

#include <functional>

class QWidget;

namespace kurvolant {

// Installs the handlers for the program's lifetime; at most one window at a time. A signal calls
// close_unasked, or window->close() when none is given; close_unasked must not ask the user.
// Returns false when the signals cannot be watched (the default action then stays).
bool CloseOnTerminationSignals(QWidget* window, std::function<void()> close_unasked = {});

}  // namespace kurvolant
