#include "app/display_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kurvolant {
namespace {

std::function<const char*(const char*)> EnvOf(const std::map<std::string, std::string>& env) {
    return [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
}

// The environment and arguments of a case, for its failure messages.
std::string Trace(const std::map<std::string, std::string>& env,
                  const std::vector<std::string>& args) {
    std::string trace;
    for (const auto& [name, value] : env) trace += name + "=" + value + " ";
    for (const std::string& a : args) trace += a + " ";
    return trace;
}

// Stand-ins: X answers at ":1" only, Wayland at "w" in "/run" only; a failure names what it was
// asked, so that the error shows which display each candidate was asked for.
DisplayProbes FakeProbes() {
    return {[](const std::string& display) {
                return display == ":1" ? std::string() : "X(" + display + ")";
            },
            [](const std::string& display, const std::string& runtime_dir) {
                return display == "w" && runtime_dir == "/run"
                           ? std::string()
                           : "W(" + display + "," + runtime_dir + ")";
            }};
}

TEST(DisplayProbe, TheWindowLacksADisplayOnlyWhenItsPlatformNeedsOne) {
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        bool lacks;
    } cases[] = {
        {{}, {}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, true},
        {{{"DISPLAY", ":0"}}, {}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {{}, {"-display", ":3"}, false},
        {{}, {"-platform", "offscreen"}, false},
        {{}, {"-platform=vnc:size=800x600"}, false},
        {{}, {"-platform", "xcb"}, true},
        {{}, {"-platform", "wayland-egl"}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "xcb;offscreen"}}, {}, false},
        // The command line's platform wins over the environment's, as in Qt.
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {"-platform", "minimal"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.env, c.args));
        const CommandLine line = ParseCommandLine(c.args);
        ASSERT_EQ(line.mode, Mode::kWindow) << line.error;
        EXPECT_EQ(LacksDisplay(line, EnvOf(c.env)), c.lacks);
    }
}

TEST(DisplayProbe, QtGetsThePlatformsThatAnswerOrElseOneLineWhy) {
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        std::string platform;
        std::string error;
    } cases[] = {
        {{{"DISPLAY", ":1"}}, {}, "xcb", ""},
        {{{"DISPLAY", ":99"}}, {}, "", "X(:99)"},
        // Qt's own order: Wayland first where it is named, X11 after it.
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "w"}, {"XDG_RUNTIME_DIR", "/run"}},
         {},
         "wayland;xcb",
         ""},
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "gone"}, {"XDG_RUNTIME_DIR", "/run"}},
         {},
         "xcb",
         ""},
        {{{"WAYLAND_DISPLAY", "w"}, {"XDG_RUNTIME_DIR", "/run"}}, {}, "wayland", ""},
        {{{"DISPLAY", ":99"}, {"XDG_SESSION_TYPE", "wayland"}}, {}, "", "W(,); X(:99)"},
        {{{"WAYLAND_DISPLAY", "gone"}}, {}, "", "W(gone,); DISPLAY is not set"},
        // The platform named, its arguments kept; one no probe covers is Qt's to try.
        {{{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "xcb;offscreen:size=80x60"}},
         {},
         "offscreen:size=80x60",
         ""},
        {{{"QT_QPA_PLATFORM", "wayland-egl;xcb"}, {"DISPLAY", ":2"}}, {}, "", "W(,); X(:2)"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}, {"XDG_RUNTIME_DIR", "/run"}},
         {"-platform", "wayland"},
         "wayland",
         ""},
        {{{"DISPLAY", ":99"}}, {"-display", ":1"}, "xcb", ""},
        {{}, {"-platform", "offscreen"}, "offscreen", ""},
        // A connection handed over in WAYLAND_SOCKET cannot be asked without taking it.
        {{{"WAYLAND_SOCKET", "5"}, {"WAYLAND_DISPLAY", "gone"}}, {}, "wayland", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.env, c.args));
        const CommandLine line = ParseCommandLine(c.args);
        ASSERT_EQ(line.mode, Mode::kWindow) << line.error;
        const DisplayChoice choice = ChooseDisplay(line, EnvOf(c.env), FakeProbes());
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.error, c.error.empty() ? "" : "the window cannot open: " + c.error);
    }
}

TEST(DisplayProbe, WithPlatformReplacesQtsPlatformOption) {
    EXPECT_EQ(
        WithPlatform({"-style", "Fusion", "-platform", "wayland;xcb", "-display", ":3"}, "xcb"),
        (std::vector<std::string>{"-style", "Fusion", "-display", ":3", "-platform", "xcb"}));
    EXPECT_EQ(WithPlatform({}, "wayland"), (std::vector<std::string>{"-platform", "wayland"}));
}

// The real Wayland probe against a socket that listens, one that is gone, and no runtime folder.
TEST(DisplayProbe, WaylandProbeConnectsToTheCompositorsSocket) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string run = dir.path().toStdString();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = run + "/wayland-test";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    const DisplayProbes probes = SystemDisplayProbes();
    EXPECT_EQ(probes.wayland("wayland-test", run), "");
    EXPECT_EQ(probes.wayland(path, ""), "");  // an absolute name needs no runtime folder
    EXPECT_EQ(probes.wayland("gone-0", run), "no Wayland compositor listens at 'gone-0' (" + run +
                                                 "/gone-0: No such file or directory)");
    EXPECT_EQ(probes.wayland("", ""),
              "the Wayland display 'wayland-0' cannot be found: XDG_RUNTIME_DIR is not set");
    ::close(listener);
    // Closed: the socket file stays, but nothing listens.
    EXPECT_EQ(probes.wayland("wayland-test", run),
              "no Wayland compositor listens at "
              "'wayland-test' (" +
                  path + ": Connection refused)");
}

// libxcb's own complaint stays off stderr; the one line names the display, escaped.
TEST(DisplayProbe, X11ProbeSaysWhyInOneLine) {
    const DisplayProbes probes = SystemDisplayProbes();
    testing::internal::CaptureStderr();
    const std::string bad_name = probes.x11("no\ndisplay");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bad_name, "'no\\ndisplay' is not an X display name");
}

}  // namespace
}  // namespace kurvolant
