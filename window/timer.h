#pragma once
// The animation timer: an enabled flag and a precise periodic tick.

#include <QObject>
#include <QTimer>
#include <functional>
#include <stdexcept>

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
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms);

private:
    void Update();

    QTimer timer_;
    bool enabled_ = false;
};

}  // namespace kurvolant
