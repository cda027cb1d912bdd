#include "window/timer.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kurvolant {

namespace {
constexpr double kDefaultHz = 60.0;
}  // namespace

Timer::Timer(QObject* parent) : QObject(parent) {
    // A coarse timer may slip by 5 %; the wake-ups are meant to come at each refresh.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { WakeUp(); });
    clock_.start();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(int ms) {
    interval_ms_ = ms;
    Update();
}

void Timer::SetRefreshRate(double hz) {
    if (!(hz > 0)) hz = kDefaultHz;
    // Whole milliseconds, never before the refresh is over: a wake-up per refresh at most.
    refresh_ms_ = static_cast<int>(std::ceil(1000.0 / hz));
}

void Timer::Update() {
    timer_.stop();
    ++starts_;
    more_due_ = 0;
    in_wake_up_ = false;
    if (!enabled_) return;
    // An interval the system cannot take goes to it as it is, and is refused below.
    timer_.start(interval_ms_ > 0 ? std::max(interval_ms_, refresh_ms_) : interval_ms_);
    // QTimer stays "active" with id 0 when the system refused; valid ids are positive.
    if (timer_.timerId() <= 0) {
        timer_.stop();
        // Shown as it stands in German too, the words of the system it comes from.
        throw TimerError(QT_TRANSLATE_NOOP("ErrorReport", "Not enough timers available"));
    }
}

void Timer::WakeUp() {
    std::int64_t due = take_due ? take_due(Now()) : 0;
    // A tick may stop or restart the timer (a stop, a close) or end its owner: the rest of the
    // wake-up's ticks do not run then.
    const QPointer<Timer> alive(this);
    const std::uint64_t run = starts_;
    while (due > 0) {
        more_due_ = --due;
        in_wake_up_ = true;
        if (OnTimer) OnTimer();
        if (!alive) return;
        in_wake_up_ = false;
        if (!enabled_ || starts_ != run) return;
    }
    more_due_ = 0;
}

}  // namespace kurvolant
