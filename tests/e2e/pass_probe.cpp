// Driver for the expose and animation end-to-end scripts: the real window on the display it is
// given, answering one line per command on its standard input. "passes": how many drawing passes
// have run so far (each pass appends one trace point; nothing here clears or wraps the trace
// unless the window is left to roll). "ticks": the timer's ticks so far and the milliseconds
// since start. "saves": "STARTED ENDED TICKS MS SHOWN": animations whose progress dialog was
// shown and hidden again, and for the last ended one the ticks run, the milliseconds it took and
// the frames put on the screen while its dialog was up. End of input closes the window.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "window/error_report.h"
#include "window/form1.h"
#include "window/paint_box.h"
#include "window/timer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the drawing area's paint events (frames put on the screen) and times each animation
// being saved by its progress dialog's showing and hiding.
class Watcher : public QObject {
public:
    QWidget* area = nullptr;
    long ticks = 0, shown = 0;
    int started = 0, ended = 0;
    long save_ticks = 0, save_shown = 0;
    double save_ms = 0;
    const Clock::time_point zero = Clock::now();

    double Ms() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - zero).count();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == area) ++shown;
        const bool dialog = watched->objectName() == QStringLiteral("AnimationProgress");
        if (dialog && event->type() == QEvent::Show) {
            ++started;
            ticks_at_ = ticks;
            shown_at_ = shown;
            ms_at_ = Ms();
        } else if (dialog && event->type() == QEvent::Hide && ended < started) {
            ++ended;
            save_ticks = ticks - ticks_at_;
            save_shown = shown - shown_at_;
            save_ms = Ms() - ms_at_;
        }
        return false;
    }

private:
    long ticks_at_ = 0, shown_at_ = 0;
    double ms_at_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::TForm1 form;

    Watcher watcher;
    watcher.area = form.PaintBox1;
    app.installEventFilter(&watcher);
    form.Timer1->OnTimer = [&watcher, tick = form.Timer1->OnTimer] {
        ++watcher.ticks;
        tick();
    };
    form.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &form, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            form.close();
            return;
        }
        if (line == "passes") {
            std::printf("%d\n", form.State().TraceCount());
        } else if (line == "ticks") {
            std::printf("%ld %.0f\n", watcher.ticks, watcher.Ms());
        } else if (line == "saves") {
            std::printf("%d %d %ld %.0f %ld\n", watcher.started, watcher.ended, watcher.save_ticks,
                        watcher.save_ms, watcher.save_shown);
        }
        std::fflush(stdout);
    });
    return kurvolant::Application::exec();
}
