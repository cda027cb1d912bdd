// Driver for bench/window_bench.sh: the real window on the display it is given, animated with
// its own button for SECONDS (default 10). Counts the timer's ticks by wrapping the tick handler
// and measures the CPU time of the whole process (all threads). Prints "start" and "stop" as the
// animation starts and stops, so the caller can measure the X server over the same span, then
// "ticks N", "seconds S", "ticks_per_second R" and "cpu_per_second C" lines.

#include <sys/resource.h>

#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "window/error_report.h"
#include "window/form1.h"
#include "window/timer.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }

    kurvolant::TForm1 form;
    form.show();

    long ticks = 0;
    form.Timer1->OnTimer = [&ticks, tick = form.Timer1->OnTimer] {
        ++ticks;
        tick();
    };

    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double cpu_start = 0;
    // Half a second for the window to map and show its first frame, as a user would wait.
    QTimer::singleShot(500, &form, [&] {
        std::printf("start\n");
        std::fflush(stdout);
        start = Clock::now();
        cpu_start = CpuSeconds();
        ticks = 0;
        form.Button1->click();
        // Precise: a long coarse single shot may fire 5 % early.
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &form, [&] {
            const double cpu = CpuSeconds() - cpu_start;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            const long counted = ticks;
            form.Button1->click();
            std::printf(
                "stop\nticks %ld\nseconds %.3f\nticks_per_second %.1f\ncpu_per_second %.4f\n",
                counted, wall, double(counted) / wall, cpu / wall);
            std::fflush(stdout);
            form.close();
        });
    });
    return kurvolant::Application::exec();
}
