#pragma once
// The drawing pass for Qt callers: frames as QImages over the core's pixels, with the letters
// the desktop draws.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"

namespace kurvolant {

// The letters of every frame the desktop paints: baked from the pinned font, the same on every
// machine and in every build.
using DesktopLetters = BakedLetters;

// PaintFrame with the desktop's letters, as a QImage of its own.
QImage PaintFrameImage(const FrameRecord& record);

// FrameRenderer with the desktop's letters, its kept frame shown as a QImage without a copy.
// A copy of Frame() that someone keeps stays as it was: the next pass leaves those pixels to
// it and goes on in a copy of its own (as a shared QImage detaches), and they live as long as
// the last copy, also beyond the renderer.
class QtFrameRenderer {
public:
    QtFrameRenderer() = default;
    QtFrameRenderer(const QtFrameRenderer&) = delete;
    QtFrameRenderer& operator=(const QtFrameRenderer&) = delete;
    ~QtFrameRenderer();

    // As FrameRenderer::Prepare: a frame of another size is made now (FrameError when it cannot
    // be had), so that the pass that follows cannot fail.
    void Prepare(const PassSize& size);
    // As FrameRenderer::Paint.
    void Paint(const FrameRecord& record);
    // As FrameRenderer::Paint without paint: the frame's pixels stay as they are, so kept
    // copies keep sharing them.
    void Advance(const FrameRecord& record);
    // The current frame, null before the first pass.
    const QImage& Frame() const { return image_; }
    QRect Damage() const;
    // Hands the frame over as a QImage of its own; the next pass draws a new one whole.
    QImage TakeFrame();

private:
    // Gives kept copies of image_ the pixels they show (the renderer goes on in a copy when
    // detach, else without a frame), and lets go of image_.
    void Release(bool detach);
    // image_ over the renderer's frame.
    void Wrap();
    // Lets kept copies go (Release), runs draw on the renderer, and wraps its frame again.
    void Redraw(const std::function<void()>& draw);

    DesktopLetters letters_;
    FrameRenderer renderer_{letters_};
    QImage image_;                  // over renderer_.Frame()
    PixelImage* keeper_ = nullptr;  // freed with image_'s last copy, and with it what it holds
};

}  // namespace kurvolant
