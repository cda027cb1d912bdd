#pragma once
// For tests that drive the drawing core without a session: a pass's inputs as the faces have them
// (the fields' texts, read as the session reads them on an edit), and the session's step on them.

#include <string_view>

#include "session/frame_record.h"
#include "session/frame_values.h"
#include "session/pass_step.h"
#include "session/read_param.h"
#include "sim/roll_state.h"

namespace kurvolant {

struct PassInputs {
    std::string_view text_a;  // semi-axis a, field text (UTF-8)
    std::string_view text_b;
    std::string_view text_d;
    bool draw_curve = true;
    bool draw_ellipse = true;
    bool timer_enabled = false;  // the roll runs: the run-off rule applies
    int width = 0;               // drawing area, logical pixels
    int height = 0;
    double scale = 1.0;
};

inline FrameValues ValuesOf(const PassInputs& in) {
    return {ReadParam(in.text_a, kAxisMin, kParamMax), ReadParam(in.text_b, kAxisMin, kParamMax),
            ReadParam(in.text_d, kOffsetMin, kParamMax), in.draw_curve, in.draw_ellipse};
}

inline PassSize SizeOf(const PassInputs& in) {
    return {in.width, in.height, in.scale};
}

// The pass's state work on state; the record stays valid until the state's next pass.
inline FrameRecord Step(RollState& state, const PassInputs& in) {
    return PassStep(state, ValuesOf(in), SizeOf(in), in.timer_enabled).record;
}

}  // namespace kurvolant
