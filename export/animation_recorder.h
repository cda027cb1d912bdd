#pragma once
// A roll recorded as an animation: the window's passes after "Zurücksetzen" and "Simulation",
// played on a state and frame of their own and streamed frame by frame into an encoder.

#include <QSize>
#include <functional>
#include <memory>
#include <optional>

#include "export/frame_encoder.h"
#include "export/roll_plan.h"
#include "session/pace.h"

namespace kurvolant {

// What is recorded: the window's values and check boxes, its drawing area and the length.
struct AnimationSettings {
    int a = 100;  // 25..160; values outside are clamped, as the pass clamps the fields
    int b = 70;   // 25..160
    int d = 50;   // 0..160
    bool draw_curve = true;
    bool draw_ellipse = true;
    int width = 1006;  // drawing area, logical pixels
    int height = 497;
    double scale = 1.0;   // device pixels per logical pixel
    int trace_width = 0;  // the width the trace storage was sized for at the start; 0: width
    // Ticks after the first paint (at least 0); none: the whole roll, up to and including the
    // pass that restarts it.
    std::optional<int> ticks;
    // 50: every second pass is a frame; 100: every pass (videos only).
    int fps = 50;
    // The pace it plays at: the frames of the normal pace, each shown 1, 2 or 4 times as long.
    Pace pace = Pace::kFull;
};

// The passes and frames these settings make.
FramePlan PlanAnimation(const AnimationSettings& settings);

// Told the frames done of the total, first with none done and then after each frame is
// encoded; returning false cancels. The first call comes from the caller's thread, the others
// from the encoder's, one at a time.
using AnimationProgress = std::function<bool(int done, int total)>;

enum class RecordOutcome { Done, Cancelled };

// Opens the encoder for frames of the given size (device pixels). Called on the caller's thread;
// the encoder is then fed and finished on a thread of its own.
using EncoderFactory = std::function<std::unique_ptr<FrameEncoder>(QSize)>;

// Records into the encoder that open makes once the first frame's size is known. On Cancelled
// the encoder has been destroyed unfinished. Throws FrameError, std::bad_alloc when a frame
// slot cannot be had, and what the encoder throws.
RecordOutcome RecordAnimation(const AnimationSettings& settings, const EncoderFactory& open,
                              const AnimationProgress& progress = {});

// Records into fd (seekable, at offset 0, left open) in format. On Cancelled nothing more has been
// written to fd after the callback said so, and the file is incomplete. Throws FrameError when a
// frame's image cannot be had, std::bad_alloc when other memory cannot be, and EncodeError when
// encoding or writing fails.
RecordOutcome RecordAnimation(const AnimationSettings& settings, AnimationFormat format, int fd,
                              const AnimationProgress& progress = {});

}  // namespace kurvolant
