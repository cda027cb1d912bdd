#pragma once
// SIGTERM and SIGINT as a polite close request: the window closes as through its close button
// (its close handler runs) and the program ends normally, instead of being killed mid-frame.

class QWidget;

namespace kurvolant {

// Installs the handlers for the program's lifetime; at most one window at a time. Returns false
// when the signals cannot be watched (the default action then stays).
bool CloseOnTerminationSignals(QWidget* window);

}  // namespace kurvolant
