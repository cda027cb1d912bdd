#pragma once
// The drawing pass: one complete frame from the roll state and what the window shows.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "draw/letters.h"
#include "draw/pixel_image.h"
#include "session/translate_noop.h"
#include "geometry/points.h"
#include "sim/roll_state.h"

namespace kurvolant {

// What a pass reads from the window's controls and drawing area.
struct PassInputs {
    std::string_view text_a;     // semi-axis a, field text (UTF-8)
    std::string_view text_b;     // semi-axis b
    std::string_view text_d;     // offset d of the tracing point
    bool draw_curve = true;      // "Kurve zeichnen"
    bool draw_ellipse = true;    // "Ellipse zeichnen"
    bool timer_enabled = false;  // the animation runs: the run-off rule applies
    int width = 0;               // drawing area, logical pixels
    int height = 0;
    double scale = 1.0;  // device pixels per logical pixel (the display's device pixel ratio)
};

// Raised when the pass cannot get its off-screen image; the state is then unchanged.
class FrameError : public TranslatableError {
public:
    using TranslatableError::TranslatableError;
};

// Paints ground, ellipse, trace, spoke and markers into a new image and returns it, the marker
// letters from letters. Appends this
// pass's tracing point, wraps a full trace after drawing it and, while the timer runs, restarts
// a roll that has left the drawing area (the frame still shows it).
//
// All geometry and state are in logical pixels; the image has ceil(width * scale) x
// ceil(height * scale) device pixels and that device pixel ratio. A logical position v maps to
// the device pixel nearest to v * scale, moved down by less than half a pixel so that the ground
// row y0 lands on a whole device row: the ellipse rests on the ground at any scale. Strokes are
// round(scale) pixels wide, at least 1 (the ground line round(2 * scale)), and run right of and
// below their device point, covering the block a 1-pixel stroke scales to; the marker dots are
// about 9 * scale across with the parity of the stroke, so that they sit centred on it. At
// scale 1 this is exactly the design's frame.
PixelImage PaintFrame(RollState& state, const PassInputs& in, Letters& letters);

// A pass without pixels: what PaintFrame does to the state (append, wrap, run-off), nothing
// drawn. For runs that want the trace, not the frames.
void TracePass(RollState& state, const PassInputs& in);

// The same pass into one kept frame, for a window that runs pass after pass. A pass that only
// continues the last one (same inputs and size, the trace one point longer) repaints just the
// rectangle where the old and new ellipse, markers and newest curve segment lie; every pixel
// of the frame is still what PaintFrame gives.
class FrameRenderer {
public:
    // The marker letters come from letters, which must outlive the renderer. A renderer for
    // one frame only (many_passes false) keeps no copy of the ground band for passes to come.
    explicit FrameRenderer(Letters& letters, bool many_passes = true)
        : letters_(letters), many_passes_(many_passes) {}

    // Runs the pass; the frame is then Frame(). On FrameError nothing has changed. Without
    // paint, while the frame keeps its size, the pass changes the state alone (as TracePass)
    // and draws nothing (Damage() empty): the next painted pass repaints what it would have
    // changed too, so that its frame is what painting every pass gives.
    void Paint(RollState& state, const PassInputs& in, bool paint = true);
    // Whether a pass with these inputs goes on in the current frame (same size and ratio);
    // else it makes a new one, and draws it whole even without paint.
    bool FitsFrame(const PassInputs& in) const;
    // The complete current frame, with its device pixel ratio; null before the first pass. Its
    // buffer stays where it is until a pass needs another size or ratio.
    const PixelImage& Frame() const { return frame_; }
    // Hands the frame over; the next pass draws a new one whole.
    PixelImage TakeFrame();
    // Hands the frame over and goes on in a copy of it, as if nothing had happened. FrameError
    // when the copy cannot be allocated; nothing has changed then.
    PixelImage DetachFrame();
    // The device pixels the last pass changed (the whole frame when it drew all of it).
    Rect Damage() const { return damage_; }
    // How many of the trace store's first points the last pass drew (as the curve's points,
    // whether the curve was shown or not); they stay in the store until the next pass.
    std::int32_t TraceDrawn() const { return trace_drawn_; }

private:
    // What the frame shows, to tell whether the next pass continues it.
    struct Shown {
        bool valid = false;
        int a = 0, b = 0, d = 0;
        bool curve = false, ellipse = false;
        int width = 0, height = 0;
        double scale = 0.0;
        std::int32_t trace_count = 0;  // points drawn, after the wrap that followed
        TracePoint newest;             // the last of them
        Rect figure;                   // device pixels of ellipse, spoke, markers and letters
    };

    // Copies the frame's rows from band_top down (white, hatch, ground line, nothing else
    // drawn yet) as the kept band for frames of this size, scale and ground row.
    void KeepBand(int band_top, double scale, int ground_row);
    // White above band_top, the kept band below it, within the damage.
    void RestoreBackground(int band_top);

    Letters& letters_;
    bool many_passes_;
    PixelImage frame_;
    PixelImage band_;  // the ground band's rows of the background, empty until drawn once
    double band_scale_ = 0.0;
    int band_ground_row_ = 0;
    Rect damage_;
    Rect owed_;  // changed by passes that painted nothing, while shown_ is valid
    std::int32_t trace_drawn_ = 0;
    Shown shown_;
};

}  // namespace kurvolant
