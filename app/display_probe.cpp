/*
 * Finds out which of Qt's platforms can open a window before Qt is asked to. The wanted platforms
 * come from the options, the environment or a default order; each X11 or Wayland entry is tried
 * with a real connection that is closed again. Those that pass are joined, in order, into the
 * platform string that WithPlatform can put into Qt's arguments, and if none pass the collected
 * reasons become one error. The environment and the probes are handed in as functions, so the
 * choice itself touches neither directly.
 */
#include "app/display_probe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "export/shown_name.h"

namespace kurvolant {
namespace {

std::string Env(const std::function<const char*(const char*)>& get_env, const char* name) {
    // An unset variable reads as empty, so callers treat unset and empty alike.
    const char* v = get_env(name);
    return v ? v : "";
}

// The value of the last of Qt's options called option, or null when it is not given.
const std::string* QtArgValue(const std::vector<std::string>& qt_args, std::string_view option) {
    // qt_args holds name and value in turn, hence the step of two. A later pair overwrites an
    // earlier one, and the pointer returned is good only while qt_args stays unchanged.
    const std::string* value = nullptr;
    for (std::size_t i = 0; i + 1 < qt_args.size(); i += 2) {
        if (qt_args[i] == option) value = &qt_args[i + 1];
    }
    return value;
}

// The same, empty when not given.
std::string QtArg(const std::vector<std::string>& qt_args, std::string_view option) {
    const std::string* value = QtArgValue(qt_args, option);
    return value ? *value : std::string();
}

std::string Quoted(const std::string& name) {
    return "'" + ShownName(name) + "'";
}

// What libxcb wrote to fd while fn ran: a refusing server's reason goes straight to stderr.
template <typename Fn>
std::string CaptureStderr(Fn fn) {
    int pipe_fds[2];
    // Non-blocking because nobody reads until fn has returned: once the pipe is full, further
    // output is dropped instead of hanging the program. If no pipe can be made, fn still runs and
    // only the reason is lost.
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        fn();
        return {};
    }
    // Text still buffered must reach the real stderr before the descriptor is switched, or it
    // would end up in the captured reason.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    fn();
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    // Reading starts after stderr is restored and the pipe's write end closed, so the loop
    // finishes at the end of the data.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    return text;
}

// The server's reason on one line: its line breaks become spaces, the ends trimmed.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    // Text of nothing but blanks or line breaks gives an empty result, which ProbeX11 takes as no
    // reason given. " a\nb\n" becomes "a b".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ProbeX11(const std::string& display) {
    int error = 0;
    const std::string reason = CaptureStderr([&] {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        // xcb_connect returns a connection object even on failure, never null. The error has to be
        // read before xcb_disconnect frees the object, and that call is due in both cases.
        error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
    });
    if (error == 0) return {};
    const std::string shown = Quoted(display);
    switch (error) {
        case XCB_CONN_CLOSED_PARSE_ERR:
            return shown + " is not an X display name";
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return "the X server at " + shown + " has no such screen";
        case XCB_CONN_ERROR:
            // xcb uses this one code both when nobody answers and when the server turns the client
            // away; only the captured text tells them apart.
            if (const std::string why = OneLine(reason); !why.empty()) {
                return "the X server at " + shown + " refused the connection: " + ShownName(why);
            }
            return "no X server answers at the display " + shown;
        default:
            return "the X display " + shown + " could not be opened (xcb error " +
                   std::to_string(error) + ")";
    }
}

std::string ProbeWayland(const std::string& display, const std::string& runtime_dir) {
    // "wayland-0" is the Wayland client library's own default name. A relative name is looked up
    // in the runtime directory, so "wayland-1" under "/run/user/1000" gives
    // "/run/user/1000/wayland-1"; an absolute one needs no directory.
    const std::string name = display.empty() ? "wayland-0" : display;
    if (!name.starts_with('/') && runtime_dir.empty()) {
        return "the Wayland display " + Quoted(name) +
               " cannot be found: XDG_RUNTIME_DIR is not set";
    }
    const std::string path = name.starts_with('/') ? name : runtime_dir + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Stands as the result when the path and its terminating null do not fit into sun_path;
    // otherwise it is overwritten below.
    int error = ENAMETOOLONG;
    if (path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        error = fd < 0 ? errno : 0;
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // errno is saved at once, since the close that follows may change it.
            error = errno;
        }
        if (fd >= 0) ::close(fd);
    }
    if (error == 0) return {};
    return "no Wayland compositor listens at " + Quoted(name) + " (" + ShownName(path) + ": " +
           std::strerror(error) + ")";
}

}  // namespace

std::vector<PlatformCandidate> PlatformCandidates(
    const CommandLine& line, const std::function<const char*(const char*)>& get_env) {
    // The option beats the environment variable, and the default order applies only when both are
    // empty.
    std::string platforms = QtArg(line.qt_args, "-platform");
    if (platforms.empty()) platforms = Env(get_env, "QT_QPA_PLATFORM");
    if (platforms.empty()) {
        // Qt's own order: Wayland where a session or display names it, then X11.
        if (Env(get_env, "XDG_SESSION_TYPE") == "wayland" ||
            !Env(get_env, "WAYLAND_DISPLAY").empty()) {
            platforms = "wayland;";
        }
        platforms += "xcb";
    }
    std::vector<PlatformCandidate> candidates;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        // Drops the entry and its semicolon; the last entry has none, hence the min. "wayland;xcb"
        // loses 8 characters, then the remaining 3.
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (entry.empty()) continue;
        // The full entry keeps any plugin arguments for Qt, while the name before the colon is
        // what gets compared: "xcb:x=1" has the name "xcb".
        candidates.push_back({std::string(entry), std::string(entry.substr(0, entry.find(':')))});
    }
    return candidates;
}

bool LacksDisplay(const CommandLine& line, const std::function<const char*(const char*)>& get_env) {
    // Looks only at settings and opens no connection, so a display that is named but dead still
    // counts as present here; ChooseDisplay finds that out.
    if (!Env(get_env, "DISPLAY").empty() || !Env(get_env, "WAYLAND_DISPLAY").empty()) return false;
    if (QtArgValue(line.qt_args, "-display")) return false;
    // Any platform that needs no display (offscreen, vnc, eglfs) will do without one.
    for (const PlatformCandidate& c : PlatformCandidates(line, get_env)) {
        if (c.name != "xcb" && !c.name.starts_with("wayland")) return false;
    }
    return true;
}

std::string NoDisplayText() {
    return "kurvolant: the window needs a display (DISPLAY or WAYLAND_DISPLAY is not set); "
           "without one, write a picture: kurvolant --export FILE.png [OPTION]...\n";
}

DisplayProbes SystemDisplayProbes() {
    return {ProbeX11, ProbeWayland};
}

DisplayChoice ChooseDisplay(const CommandLine& line,
                            const std::function<const char*(const char*)>& get_env,
                            const DisplayProbes& probes) {
    DisplayChoice choice;
    std::string errors;
    for (const PlatformCandidate& c : PlatformCandidates(line, get_env)) {
        // Stays empty for a platform that is not probed, which then counts as usable. That covers
        // offscreen and the like, and Wayland with WAYLAND_SOCKET set, where the client inherits
        // an open connection and no socket name is needed.
        std::string error;
        if (c.name == "xcb") {
            std::string display = QtArg(line.qt_args, "-display");
            if (display.empty()) display = Env(get_env, "DISPLAY");
            error = display.empty() ? "DISPLAY is not set" : probes.x11(display);
        } else if (c.name.starts_with("wayland") && Env(get_env, "WAYLAND_SOCKET").empty()) {
            error =
                probes.wayland(Env(get_env, "WAYLAND_DISPLAY"), Env(get_env, "XDG_RUNTIME_DIR"));
        }
        if (error.empty()) {
            // Joins the full entry, not the bare name, so the plugin arguments survive. If
            // "wayland;xcb" was wanted and only X11 answers, the result is "xcb".
            choice.platform += (choice.platform.empty() ? "" : ";") + c.entry;
        } else {
            errors += (errors.empty() ? "" : "; ") + error;
        }
    }
    if (choice.platform.empty()) {
        // The collected reasons are used only when no platform passed; one usable platform is
        // enough to drop them.
        choice.error = "the window cannot open: " + (errors.empty() ? "no platform named" : errors);
    }
    return choice;
}

std::vector<std::string> WithPlatform(std::vector<std::string> qt_args,
                                      const std::string& platform) {
    // Every earlier -platform pair is left out and one is added at the end: "-platform wayland;xcb
    // -style Fusion" with "xcb" becomes "-style Fusion -platform xcb". The argument is taken by
    // value, so its strings can be moved.
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < qt_args.size(); i += 2) {
        if (qt_args[i] == "-platform") continue;
        out.push_back(std::move(qt_args[i]));
        out.push_back(std::move(qt_args[i + 1]));
    }
    out.push_back("-platform");
    out.push_back(platform);
    return out;
}

}  // namespace kurvolant
