#include "window/timer.h"

namespace kurvolant {

Timer::Timer(QObject* parent) : QObject(parent) {
    // A coarse timer may slip by 5 %; the animation is meant to tick 100 times a second.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer();
    });
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(int ms) {
    timer_.setInterval(ms);
    Update();
}

void Timer::Update() {
    timer_.stop();
    if (!enabled_) return;
    timer_.start();
    // QTimer stays "active" with id 0 when the system refused; valid ids are positive.
    if (timer_.timerId() <= 0) {
        timer_.stop();
        // Shown as it stands in German too, the words of the system it comes from.
        throw TimerError(QT_TRANSLATE_NOOP("ErrorReport", "Not enough timers available"));
    }
}

}  // namespace kurvolant
