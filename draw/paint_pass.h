#pragma once
// The drawing pass: one complete frame from the record of a pass (session/pass_step.h). It
// draws and changes nothing else.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "draw/letters.h"
#include "draw/pixel_image.h"
#include "session/translate_noop.h"
#include "geometry/points.h"
#include "session/frame_record.h"

namespace kurvolant {

// Raised when the pass cannot get its off-screen image; nothing has changed then.
class FrameError : public TranslatableError {
public:
    using TranslatableError::TranslatableError;
};

// Paints ground, ellipse, trace, spoke and markers of the record into a new image and returns
// it, the marker letters from letters.
//
// All geometry is in logical pixels; the image has ceil(width * scale) x
// ceil(height * scale) device pixels and that device pixel ratio. A logical position v maps to
// the device pixel nearest to v * scale, moved down by less than half a pixel so that the ground
// row y0 lands on a whole device row: the ellipse rests on the ground at any scale. Strokes are
// round(scale) pixels wide, at least 1 (the ground line round(2 * scale)), and run right of and
// below their device point, covering the block a 1-pixel stroke scales to; the marker dots are
// about 9 * scale across with the parity of the stroke, so that they sit centred on it. At
// scale 1 this is exactly the design's frame.
PixelImage PaintFrame(const FrameRecord& record, Letters& letters);

// The same into one kept frame, for a window that shows pass after pass. A record that only
// continues the last one (same values and size, the trace one point longer) repaints just the
// rectangle where the old and new ellipse, markers and newest curve segment lie; every pixel
// of the frame is still what PaintFrame gives.
class FrameRenderer {
public:
    // The marker letters come from letters, which must outlive the renderer. A renderer for
    // one frame only (many_passes false) keeps no copy of the ground band for passes to come.
    explicit FrameRenderer(Letters& letters, bool many_passes = true)
        : letters_(letters), many_passes_(many_passes) {}

    // A frame for passes of this size: the current one when it fits, else a new one (drawn
    // whole by the next Paint). FrameError when it cannot be had; nothing has changed then.
    void Prepare(const PassSize& size);
    // Draws the record; the frame is then Frame(). FrameError as Prepare. Without paint, while
    // the frame keeps its size, it notes the record and draws nothing (Damage() empty): the
    // next painted record repaints what this one would have changed too, so that its frame is
    // what painting every record gives.
    void Paint(const FrameRecord& record, bool paint = true);
    // Whether a record of this size goes on in the current frame (same size and ratio); else
    // Paint makes a new one, and draws it whole even without paint.
    bool FitsFrame(const PassSize& size) const;
    // The complete current frame, with its device pixel ratio; null before the first pass. Its
    // buffer stays where it is until a pass needs another size or ratio.
    const PixelImage& Frame() const { return frame_; }
    // Hands the frame over; the next pass draws a new one whole.
    PixelImage TakeFrame();
    // Hands the frame over and goes on in a copy of it, as if nothing had happened. FrameError
    // when the copy cannot be allocated; nothing has changed then.
    PixelImage DetachFrame();
    // The device pixels the last Paint changed (the whole frame when it drew all of it).
    Rect Damage() const { return damage_; }

private:
    // What the frame shows, to tell whether the next pass continues it.
    struct Shown {
        bool valid = false;
        FrameValues values;
        PassSize size;
        std::int32_t trace_count = 0;  // points drawn, after the wrap and run-off that followed
        TracePoint newest;             // the last point drawn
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
    bool fresh_ = false;  // frame_ is new and not drawn yet
    PixelImage band_;  // the ground band's rows of the background, empty until drawn once
    double band_scale_ = 0.0;
    int band_ground_row_ = 0;
    Rect damage_;
    Rect owed_;  // changed by records that painted nothing, while shown_ is valid
    Shown shown_;
};

}  // namespace kurvolant
