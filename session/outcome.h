#pragma once
// What one of the user's events did to the demonstration, for the faces to show and say.

#include "session/pace.h"

namespace kurvolant {

struct Outcome {
    bool passed = false;         // a pass ran: a new frame record
    bool curve_cleared = false;  // a curve of more than one point was cleared
    bool restarted = false;      // the run-off rule began the roll again
    bool reset = false;          // back to the start pose, the trace empty
    bool started = false;        // the roll runs now
    bool stopped = false;        // the roll stands now
    bool failed = false;         // the pass could not get its frame; nothing has changed
    bool stepped = false;        // one tick forward by hand, while stopped
    bool stepped_back = false;   // one moment back, while stopped
    bool reached = false;        // a go-to showed a moment of the roll
    bool paced = false;          // the pace changed (to pace)
    Pace pace = Pace::kFull;
    // The moment of the roll the event left the state at (Session::Moment), -1 when it is none;
    // for the sentences that name it.
    int moment = -1;

    // Nothing a user would notice.
    bool Nothing() const {
        return !passed && !curve_cleared && !restarted && !reset && !started && !stopped &&
               !failed && !stepped && !stepped_back && !reached && !paced;
    }
    Outcome& operator|=(const Outcome& o) {
        passed |= o.passed;
        curve_cleared |= o.curve_cleared;
        restarted |= o.restarted;
        reset |= o.reset;
        started |= o.started;
        stopped |= o.stopped;
        failed |= o.failed;
        stepped |= o.stepped;
        stepped_back |= o.stepped_back;
        reached |= o.reached;
        if (o.paced) pace = o.pace;
        paced |= o.paced;
        // The later event's moment: where the state is now.
        if (!o.Nothing()) moment = o.moment;
        return *this;
    }
};

}  // namespace kurvolant
