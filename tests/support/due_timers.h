#pragma once
// For checks that nothing more happens: runs the event loop until every timer armed before the
// call with an interval of at most ms has fired, and what those set off in turn. A precise timer
// of that interval, started now, fires twice; it cannot fire before a timer that fell due before
// it, so the check holds however slow or busy the machine (a plain qWait(ms) may end before a
// late timer has had its turn).

#include <QObject>
#include <QTest>
#include <QTimer>

namespace kurvolant::test {

inline bool RunDueTimers(int ms = 50) {
    QTimer sentinel;
    sentinel.setTimerType(Qt::PreciseTimer);
    int fired = 0;
    QObject::connect(&sentinel, &QTimer::timeout, [&fired] { ++fired; });
    sentinel.start(ms);
    return QTest::qWaitFor([&fired] { return fired >= 2; }, 60000);
}

}  // namespace kurvolant::test
