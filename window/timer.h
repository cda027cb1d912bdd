#pragma once
// The animation timer: an enabled flag and wake-ups at the display's refresh. Which ticks have
// fallen due is not its business: at each wake-up it asks (take_due, with the time on its
// monotonic clock) and runs that many ticks, in order (each one OnTimer call). So the passes keep
// the session's pace on average while the program wakes up once per refresh, not once per tick.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "session/session.h"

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
    // How many ticks are due at now_ns (Now()'s clock), counted as run by the asker.
    std::function<std::int64_t(std::int64_t now_ns)> take_due;

    bool Enabled() const { return enabled_; }
    // Enabling starts the wake-ups. The flag is set first, so if the system refuses the timer
    // (TimerError) the timer stays marked enabled and the next call disables it.
    void SetEnabled(bool enabled);
    // The ticks' interval: the wake-ups come no more often than this.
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

    // The monotonic clock the wake-ups ask with, in nanoseconds.
    std::int64_t Now() const { return pinned_ ? *pinned_ : clock_.nsecsElapsed(); }

    // For tests: the clock stands at now_ns (nothing: it runs again), so that the system's own
    // wake-ups find nothing more due than the test's.
    void PinClock(std::optional<std::int64_t> now_ns) { pinned_ = now_ns; }
    // For tests: one wake-up, at once, at Now().
    void WakeUpNow() { WakeUp(); }

private:
    void Update();
    void WakeUp();

    QTimer timer_;
    QElapsedTimer clock_;
    std::optional<std::int64_t> pinned_;
    int interval_ms_ = kTickMs;
    int refresh_ms_ = 17;  // the display's refresh period
    std::int64_t more_due_ = 0;
    std::uint64_t starts_ = 0;  // enablings and disablings, to tell a wake-up's own run
    bool enabled_ = false;
    bool in_wake_up_ = false;
};

}  // namespace kurvolant
