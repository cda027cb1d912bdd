#pragma once
// Before the window's application object exists: whether the display systems Qt would try
// (X11 through xcb, Wayland) answer. Qt aborts with a core dump when none can start; asked first,
// an unreachable or refusing X server and a Wayland socket that is gone are one line and exit 1.

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kurvolant {

// One of Qt's platforms to try, as Qt names it: "xcb", "wayland", "offscreen:size=800x600".
struct PlatformCandidate {
    std::string entry;  // the whole entry, arguments included
    std::string name;   // before the ':'
};

// The platforms Qt would try for the window, in order: -platform, else QT_QPA_PLATFORM, else
// Qt's own order: Wayland first where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE=wayland, then
// X11.
std::vector<PlatformCandidate> PlatformCandidates(
    const CommandLine& line, const std::function<const char*(const char*)>& get_env);

// Whether the window would find no display: neither DISPLAY nor WAYLAND_DISPLAY set, no -display
// given, and every platform to try one that needs them: X11 or Wayland. get_env reads the
// environment.
bool LacksDisplay(const CommandLine& line, const std::function<const char*(const char*)>& get_env);

// The one line (with its newline) printed instead of opening a window without a display.
std::string NoDisplayText();

// What asks a display whether it answers: empty when it does, else why not, one line.
struct DisplayProbes {
    std::function<std::string(const std::string& display)> x11;  // the X display's name
    // WAYLAND_DISPLAY (empty: Qt's default "wayland-0") and XDG_RUNTIME_DIR (may be empty)
    std::function<std::string(const std::string& display, const std::string& runtime_dir)> wayland;
};

// The real probes: a connection to the X server through libxcb (its reason for refusing kept
// off stderr) and to the Wayland compositor's socket, each closed again at once.
DisplayProbes SystemDisplayProbes();

struct DisplayChoice {
    // Qt's platform list for -platform: the candidates that answered, or that no probe covers,
    // in their order. Empty when none answered.
    std::string platform;
    // Then the reason, for "kurvolant: " and one line: every candidate's failure.
    std::string error;
};

// Asks each X11 or Wayland candidate's display (the X display from -display, else DISPLAY); any
// other platform (offscreen, vnc, ...) is left to Qt. WAYLAND_SOCKET (a connection handed over)
// cannot be asked without taking it and counts as answering.
DisplayChoice ChooseDisplay(const CommandLine& line,
                            const std::function<const char*(const char*)>& get_env,
                            const DisplayProbes& probes);

// qt_args with its -platform set to platform (any other -platform removed).
std::vector<std::string> WithPlatform(std::vector<std::string> qt_args,
                                      const std::string& platform);

}  // namespace kurvolant
