#pragma once
// The animation timer: an enabled flag and ticks at a fixed interval, run in batches at the
// display's refresh. At each wake-up every tick that has fallen due runs, in order (each one
// OnTimer call); tick k is due k intervals after enabling. So the passes keep their pace on
// average while the program wakes up once per refresh, not once per tick.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "session/tick_clock.h"

namespace kurvolant {

// Raised when the system refuses a timer.
class TimerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);

    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    // Enabling starts the ticks. The flag is set first, so if the system refuses the timer
    // (TimerError) the timer stays marked enabled and the next call disables it.
    void SetEnabled(bool enabled);
    // The ticks' interval.
    int Interval() const { return interval_ms_; }
    void SetInterval(int ms);
    // The display's refresh rate (anything not above 0 counts as 60 Hz): the wake-ups come at
    // its period, or at the ticks' own interval when that is longer. Applies from the next
    // enabling on.
    void SetRefreshRate(double hz);
    // Inside OnTimer: whether it runs from a wake-up at the display's refresh (not called by
    // hand), and whether more ticks of this wake-up follow at once.
    bool InWakeUp() const { return in_wake_up_; }
    bool MoreDue() const { return more_due_ > 0; }

private:
    void Update();
    void WakeUp();

    QTimer timer_;
    QElapsedTimer clock_;
    TickClock ticks_{10'000'000};
    int interval_ms_ = 10;
    int refresh_ms_ = 17;  // the display's refresh period
    std::int64_t more_due_ = 0;
    std::uint64_t starts_ = 0;  // enablings and disablings, to tell a wake-up's own run
    bool enabled_ = false;
    bool in_wake_up_ = false;
};

}  // namespace kurvolant
