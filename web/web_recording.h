#pragma once
// The page's animation: the roll recorded on a session and frame of its own, as the desktop's
// export records it (the first paint while stopped, then one pass per tick, a frame every second
// pass), so that its frames are `kurvolant --export x.gif` frame for frame. The page takes one
// frame at a time and keeps animating its own session in between.

#include <cstdint>
#include <vector>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "session/pace.h"
#include "session/session.h"

namespace kurvolant {

class WebRecording {
public:
    // The roll of these values in a drawing area of size (trace store sized from its width), to
    // be played at pace. No pass runs yet.
    WebRecording(const FrameValues& values, const PassSize& size, Pace pace);
    WebRecording(const WebRecording&) = delete;
    WebRecording& operator=(const WebRecording&) = delete;

    int Frames() const { return frames_; }
    int Done() const { return done_; }
    // Hundredths of a second each frame is shown: 20 ms at the normal pace, stretched for a
    // slower one.
    int Delay() const { return 2 * PaceStretch(pace_); }

    // Draws the passes up to the next frame; its changed pixels are then Changed() with their
    // RGBA in Pixels() (the first frame whole; a frame that changed nothing gives its top left
    // pixel, so that it still keeps its time). False once every frame is taken. FrameError when a
    // frame cannot be had.
    bool Next();
    const Rect& Changed() const { return changed_; }
    const std::uint8_t* Pixels() const {
        return reinterpret_cast<const std::uint8_t*>(rgba_.data());
    }
    int FrameWidth() const { return renderer_.Frame().Width(); }
    int FrameHeight() const { return renderer_.Frame().Height(); }

private:
    void Pass(bool tick);

    Session session_;
    BakedLetters letters_;
    FrameRenderer renderer_{letters_};
    Pace pace_;
    int frames_ = 0;
    int pass_step_ = 2;
    int pass_ = -1;  // the pass drawn last; -1 before the first paint
    int done_ = 0;
    Rect changed_;
    std::vector<std::uint32_t> rgba_;
};

}  // namespace kurvolant
