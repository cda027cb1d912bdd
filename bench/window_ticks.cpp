// Driver for bench/window_bench.sh: the real window on the display it is given, animated with
// its own button for SECONDS (default 10). Counts the timer's ticks by wrapping the tick handler,
// the frames the drawing area puts on the screen by its paint events, and measures the CPU time
// of the whole process (all threads). Prints "start" and "stop" as the animation starts and
// stops, so the caller can measure the X server over the same span, then "ticks N", "seconds S",
// "ticks_per_second R", "shown_per_second F", "cpu_per_second C" and "switches_per_second X"
// (context switches of all threads) lines. With --refresh-rate
// it prints the refresh rate Qt reads for the display instead.

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/own_figures.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/paint_box.h"
#include "window/timer.h"

namespace {

// Counts the paint events of the watched widget: each is one frame put on the screen.
class PaintCounter : public QObject {
public:
    long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--refresh-rate") == 0) {
        // What Qt reads as the display's refresh rate, which paces the frames shown.
        std::printf("%.2f\n", QGuiApplication::primaryScreen()->refreshRate());
        return 0;
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }

    kurvolant::TForm1 form;
    form.show();

    PaintCounter shown;
    form.PaintBox1->installEventFilter(&shown);
    long ticks = 0;
    form.Timer1->OnTimer = [&ticks, tick = form.Timer1->OnTimer] {
        ++ticks;
        tick();
    };

    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double cpu_start = 0;
    long switches_start = 0;
    // Half a second for the window to map and show its first frame, as a user would wait.
    QTimer::singleShot(500, &form, [&] {
        std::printf("start\n");
        std::fflush(stdout);
        start = Clock::now();
        cpu_start = kurvolant::CpuSeconds();
        switches_start = kurvolant::ContextSwitches();
        ticks = 0;
        shown.count = 0;
        form.Button1->click();
        // Precise: a long coarse single shot may fire 5 % early.
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &form, [&] {
            const double cpu = kurvolant::CpuSeconds() - cpu_start;
            const long switches = kurvolant::ContextSwitches() - switches_start;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            const long counted = ticks, frames = shown.count;
            form.Button1->click();
            std::printf(
                "stop\nticks %ld\nseconds %.3f\nticks_per_second %.1f\nshown_per_second %.1f\n"
                "cpu_per_second %.4f\nswitches_per_second %.1f\n",
                counted, wall, double(counted) / wall, double(frames) / wall, cpu / wall,
                double(switches) / wall);
            std::fflush(stdout);
            form.close();
        });
    });
    return kurvolant::Application::exec();
}
