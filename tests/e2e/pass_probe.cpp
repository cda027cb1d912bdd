// Driver for tests/e2e/expose_e2e.sh: the real window on the display it is given. For each line
// "passes" on its standard input it prints how many drawing passes have run so far (each pass
// appends one trace point, and nothing here clears or wraps the trace). End of input closes it.

#include <unistd.h>

#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

#include "window/error_report.h"
#include "window/form1.h"

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::TForm1 form;
    form.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &form, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            form.close();
            return;
        }
        if (line == "passes") std::printf("%d\n", form.State().TraceCount());
        std::fflush(stdout);
    });
    return kurvolant::Application::exec();
}
