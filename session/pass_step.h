#pragma once
// A pass's state work, without pixels: the pose for the current t, the tracing point appended,
// the record of the frame taken, then the wrap of a full trace and, where it applies, the run-off
// rule. Painting the record gives the frame; nothing else changes the state.

#include "session/frame_record.h"
#include "session/frame_values.h"
#include "sim/roll_state.h"

namespace kurvolant {

struct StepResult {
    FrameRecord record;
    bool restarted = false;  // the run-off rule fired: t = 0, the trace empty
};

// run_off: whether the run-off rule applies to this pass (while the roll runs, or a step).
StepResult PassStep(RollState& state, const FrameValues& values, const PassSize& size,
                    bool run_off);

}  // namespace kurvolant
