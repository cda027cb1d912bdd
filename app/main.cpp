// Kurvolant: an ellipse rolling along a ground line, with the roulette of a point on its axis.

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/close_on_signal.h"
#include "app/command_line.h"
#include "app/display_probe.h"
#include "app/free_descriptors.h"
#include "app/start_messages.h"
#include "export/export_run.h"
#include "export/stop_signals.h"
#include "i18n/language.h"
#include "window/error_report.h"
#include "window/form1.h"

namespace {

// Prints text to the standard output: 0 once it is all out, else 1 and one line why (a full disk,
// a closed pipe), as for any file the program writes.
int PrintText(const std::string& text, const char* what) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "kurvolant: cannot write %s to the standard output: %s\n", what,
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Parsed before any application object exists: printing and exporting need no display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kurvolant::CommandLine line = kurvolant::ParseCommandLine(args);
    if (line.mode == kurvolant::Mode::kExport || line.mode == kurvolant::Mode::kWindow) {
        if (const int free = kurvolant::FreeDescriptors(); free < kurvolant::kDescriptorsNeeded) {
            std::fprintf(stderr, "kurvolant: %s\n", kurvolant::TooFewDescriptorsText(free).c_str());
            return 1;
        }
        // A file-size limit (ulimit -f) then fails the write with EFBIG, which is reported, and
        // the old file kept, instead of killing the program without a word.
        ::signal(SIGXFSZ, SIG_IGN);
    }
    switch (line.mode) {
        case kurvolant::Mode::kHelp:
            return PrintText(kurvolant::HelpText(), "the help");
        case kurvolant::Mode::kVersion:
            return PrintText(kurvolant::VersionText(), "the version");
        case kurvolant::Mode::kError:
            std::fputs(kurvolant::ErrorText(line.error).c_str(), stderr);
            return 2;
        case kurvolant::Mode::kExport: {
            const int code = kurvolant::RunExport(line.picture, argv[0]);
            if (const int signo = kurvolant::StopSignal()) kurvolant::EndBySignal(signo);
            return code;
        }
        case kurvolant::Mode::kWindow:
            break;
    }
    // Qt would abort with a core dump: asked first, a display that is missing, unreachable or
    // refusing is one line.
    const auto get_env = [](const char* name) -> const char* { return std::getenv(name); };
    if (kurvolant::LacksDisplay(line, get_env)) {
        std::fputs(kurvolant::NoDisplayText().c_str(), stderr);
        return 1;
    }
    const kurvolant::DisplayChoice display =
        kurvolant::ChooseDisplay(line, get_env, kurvolant::SystemDisplayProbes());
    if (display.platform.empty()) {
        std::fprintf(stderr, "kurvolant: %s\n", display.error.c_str());
        return 1;
    }

    // Qt's own options, in the form its application object reads them; only the platforms
    // that answered, so that Qt does not complain about the others before it settles.
    std::vector<std::string> qt_args{argv[0]};
    for (std::string& a : kurvolant::WithPlatform(line.qt_args, display.platform)) {
        qt_args.push_back(std::move(a));
    }
    std::vector<char*> qt_argv;
    for (std::string& a : qt_args) qt_argv.push_back(a.data());
    int qt_argc = static_cast<int>(qt_argv.size());
    qt_argv.push_back(nullptr);

    // GTK, loaded for a GTK platform theme, would register the program a second time through
    // its own AT-SPI bridge, as an empty GTK application that screen readers find first; the
    // window's accessibility is Qt's.
    if (!std::getenv("NO_AT_BRIDGE")) setenv("NO_AT_BRIDGE", "1", 0);

    int code = 0;
    {
        kurvolant::HoldStartMessages(display.platform);
        kurvolant::Application app(qt_argc, qt_argv.data());
        kurvolant::ReleaseStartMessages();
        kurvolant::SetUpApplication(app);
        kurvolant::SetLanguage(QString::fromStdString(line.language));
        kurvolant::TForm1 form(nullptr, kurvolant::TForm1::Placement::FitScreen, line.values);
        form.StartAtPace(line.pace);
        kurvolant::CloseOnTerminationSignals(&form, [&form] { form.CloseWithoutAsking(); });
        form.show();
        code = kurvolant::Application::exec();
    }  // a save still running is cancelled here, its file removed
    // A signal that closed the window during a save ends the program as the signal would; an
    // idle window closed by one has lost nothing and ends as through its close button.
    if (kurvolant::Interrupted()) kurvolant::EndBySignal(kurvolant::StopSignal());
    return code;
}
