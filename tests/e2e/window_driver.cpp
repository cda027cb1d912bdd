// The program's window, started as the program starts it, that also takes commands on its
// standard input, one per line, for sessions that give the tests no input device (a headless
// Wayland compositor): "click Simulation" clicks Button1 as the mouse would (same clicked
// signal), "close" closes the window politely. Prints "ready" once the window is shown.

#include <unistd.h>

#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/close_on_signal.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "icon/star_icon.h"

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::Application::setApplicationName("Kurvolant");
    kurvolant::Application::setWindowIcon(kurvolant::AppIcon());
    kurvolant::TForm1 form(nullptr, kurvolant::TForm1::Placement::FitScreen);
    kurvolant::CloseOnTerminationSignals(&form, [&form] { form.CloseWithoutAsking(); });

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);  // the script has gone: nothing more will come
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "click Simulation") {
                form.Button1->click();
            } else if (command == "close") {
                form.close();
            } else {
                std::fprintf(stderr, "window_driver: unknown command '%s'\n", command.c_str());
            }
        }
    });

    form.show();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return kurvolant::Application::exec();
}
