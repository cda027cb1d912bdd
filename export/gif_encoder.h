#pragma once
// Animated GIF through giflib: the frames' own colours as the palette (no dithering), each frame
// shown delay hundredths of a second (2 at the normal pace), looping forever; each frame after the
// first stores only its changed rectangle.

#include <memory>

#include "export/frame_encoder.h"

namespace kurvolant {

// Throws EncodeError, or std::bad_alloc.
std::unique_ptr<FrameEncoder> OpenGifEncoder(int fd, QSize size, int delay = 2);

}  // namespace kurvolant
