// Kurvolant: an ellipse rolling along a ground line, with the roulette of a point on its axis.

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app_setup.h"
#include "app/close_on_signal.h"
#include "app/command_line.h"
#include "window/error_report.h"
#include "export/export_options.h"
#include "export/export_run.h"
#include "window/form1.h"

int main(int argc, char** argv) {
    // A headless export needs no window and no display.
    if (kurvolant::WantsExport(argc, argv)) return kurvolant::RunExport(argc, argv);
    // Parsed before any application object exists: printing needs no display.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const kurvolant::CommandLine line = kurvolant::ParseCommandLine(args);
    switch (line.mode) {
        case kurvolant::Mode::kHelp:
            std::fputs(kurvolant::ProgramUsageText().c_str(), stdout);
            return 0;
        case kurvolant::Mode::kVersion:
            std::fputs(kurvolant::VersionText().c_str(), stdout);
            return 0;
        case kurvolant::Mode::kError:
            std::fprintf(stderr, "kurvolant: %s\n%s", line.error.c_str(),
                         kurvolant::ProgramUsageText().c_str());
            return 2;
        case kurvolant::Mode::kWindow:
            break;
    }

    kurvolant::Application app(argc, argv);
    kurvolant::SetUpApplication(app);
    kurvolant::TForm1 form(nullptr, kurvolant::TForm1::Placement::FitScreen);
    kurvolant::CloseOnTerminationSignals(&form);
    form.show();
    return kurvolant::Application::exec();
}
