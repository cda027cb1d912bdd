/*
 * Plays one roll on a private session and hands it out frame by frame as changed pixels. The
 * constructor fixes the frame count and passes per frame; Next() runs Pass() for each pass due,
 * then packs the damaged rectangle row by row into rgba_. Each new frame overwrites the last one's
 * rectangle and pixels, so take them before calling again.
 */
#include "web/web_recording.h"

#include <algorithm>

#include "export/roll_plan.h"

namespace kurvolant {

WebRecording::WebRecording(const FrameValues& values, const PassSize& size, Pace pace)
    : session_(values), pace_(pace) {
    session_.Create(size.width);
    session_.SetSize(size);
    // The roll's length sees the values as the pass clamps them.
    const int a = std::clamp(values.a, kAxisMin, kParamMax);
    const int b = std::clamp(values.b, kAxisMin, kParamMax);
    FramePlan plan;
    plan.ticks = WholeRollTicks(a, b, std::max(size.width, 0));
    frames_ = plan.Frames();
    pass_step_ = plan.pass_step;
}

void WebRecording::Pass(bool tick) {
    if (tick) {
        session_.Tick();
    } else {
        // The first paint, as after a reset while stopped; then the roll runs.
        session_.Repaint();
    }
    renderer_.Prepare(session_.Shown().size);
    renderer_.Paint(session_.Shown());
    if (!tick) session_.SetRunning(true, 0);
    // Damage adds up over the passes of one frame; Next() empties it beforehand, so a frame
    // carries only its own changes.
    changed_ = changed_.United(renderer_.Damage());
}

bool WebRecording::Next() {
    if (done_ >= frames_) return false;
    changed_ = Rect{};
    if (pass_ < 0) {
        Pass(false);
        pass_ = 0;
    } else {
        for (int i = 0; i < pass_step_; ++i) {
            Pass(true);
            ++pass_;
        }
    }
    const PixelImage& frame = renderer_.Frame();
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    changed_ = done_ == 0 ? whole : changed_.Intersected(whole);
    if (changed_.IsEmpty()) changed_ = Rect{0, 0, 1, 1};
    rgba_.resize(static_cast<std::size_t>(changed_.width) *
                 static_cast<std::size_t>(changed_.height));
    std::uint32_t* out = rgba_.data();
    for (int y = changed_.y; y < changed_.Bottom(); ++y) {
        const std::uint32_t* row = frame.Row(y) + changed_.x;
        // 0xFFRRGGBB to the bytes R, G, B, A.
        out = std::transform(row, row + changed_.width, out, [](std::uint32_t p) {
            // Red and blue swap while alpha and green stay: 0xFF112233 becomes 0xFF332211, which a
            // little-endian machine stores as 11 22 33 FF.
            return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        });
    }
    ++done_;
    return true;
}

}  // namespace kurvolant
