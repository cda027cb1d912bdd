#pragma once
// What one of the user's events did to the demonstration, for the faces to show and say.

namespace kurvolant {

struct Outcome {
    bool passed = false;         // a pass ran: a new frame record
    bool curve_cleared = false;  // a curve of more than one point was cleared
    bool restarted = false;      // the run-off rule began the roll again
    bool reset = false;          // back to the start pose, the trace empty
    bool started = false;        // the roll runs now
    bool stopped = false;        // the roll stands now
    bool failed = false;         // the pass could not get its frame; nothing has changed

    // Nothing a user would notice.
    bool Nothing() const {
        return !passed && !curve_cleared && !restarted && !reset && !started && !stopped &&
               !failed;
    }
    Outcome& operator|=(const Outcome& o) {
        passed |= o.passed;
        curve_cleared |= o.curve_cleared;
        restarted |= o.restarted;
        reset |= o.reset;
        started |= o.started;
        stopped |= o.stopped;
        failed |= o.failed;
        return *this;
    }
};

}  // namespace kurvolant
