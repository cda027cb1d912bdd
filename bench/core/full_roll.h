#pragma once
// The benchmarks' roll: near t = 10, its trace one point short of full along a real roulette, so
// that a pass draws a whole trace and the next append wraps it.

#include "geometry/roll_pose.h"
#include "sim/roll_state.h"

namespace kurvolant {

inline RollState FullRoll() {
    constexpr int kTraceFull = 1596;  // one more append makes the trace overflow and wrap
    RollState s;
    s.StartRoll(1006);
    for (int i = 0; i < kTraceFull; ++i)
        s.AppendTrace(ComputeFramePoints(100, 70, 50, i * 10.0 / kTraceFull, 497).tracer);
    for (int i = 0; i < 338; ++i) s.TickRoll();
    return s;
}

}  // namespace kurvolant
