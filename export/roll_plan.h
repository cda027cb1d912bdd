#pragma once
// How long a recorded roll is and which of its passes become frames.

namespace kurvolant {

// The tick, counted from the start pose, whose pass first finds the ellipse with semi-axes a and
// b (25..160) rolled beyond the right edge of a drawing area w logical pixels wide (w >= 0):
// the pass that restarts the roll.
int WholeRollTicks(int a, int b, int w);

// The passes of a recording: the first paint, then one per tick; a frame every pass_step-th
// pass, starting with the first paint.
struct FramePlan {
    int ticks = 0;
    int pass_step = 2;
    int Frames() const { return ticks / pass_step + 1; }
    int Passes() const { return ticks + 1; }
};

}  // namespace kurvolant
