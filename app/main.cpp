// Kurvolant: an ellipse rolling along a ground line, with the roulette of a point on its axis.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/close_on_signal.h"
#include "app/command_line.h"
#include "export/export_run.h"
#include "export/stop_signals.h"
#include "window/error_report.h"
#include "window/form1.h"

int main(int argc, char** argv) {
    // Parsed before any application object exists: printing and exporting need no display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kurvolant::CommandLine line = kurvolant::ParseCommandLine(args);
    switch (line.mode) {
        case kurvolant::Mode::kHelp:
            std::fputs(kurvolant::HelpText().c_str(), stdout);
            return 0;
        case kurvolant::Mode::kVersion:
            std::fputs(kurvolant::VersionText().c_str(), stdout);
            return 0;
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
    // Qt would abort with a core dump.
    if (kurvolant::LacksDisplay(line, [](const char* name) { return std::getenv(name); })) {
        std::fputs(kurvolant::NoDisplayText().c_str(), stderr);
        return 1;
    }

    // Qt's own options, in the form its application object reads them.
    std::vector<std::string> qt_args{argv[0]};
    qt_args.insert(qt_args.end(), line.qt_args.begin(), line.qt_args.end());
    std::vector<char*> qt_argv;
    for (std::string& a : qt_args) qt_argv.push_back(a.data());
    int qt_argc = static_cast<int>(qt_argv.size());
    qt_argv.push_back(nullptr);

    int code = 0;
    {
        kurvolant::Application app(qt_argc, qt_argv.data());
        kurvolant::SetUpApplication(app);
        kurvolant::TForm1 form(nullptr, kurvolant::TForm1::Placement::FitScreen, line.values);
        kurvolant::CloseOnTerminationSignals(&form);
        form.show();
        code = kurvolant::Application::exec();
    }  // a save still running is cancelled here, its file removed
    // A signal that closed the window during a save ends the program as the signal would; an
    // idle window closed by one has lost nothing and ends as through its close button.
    if (kurvolant::Interrupted()) kurvolant::EndBySignal(kurvolant::StopSignal());
    return code;
}
