#pragma once
// Animated GIF through giflib: the frames' own colours as the palette (no dithering), 20 ms a
// frame, looping forever; each frame after the first stores only its changed rectangle.

#include <memory>

#include "export/frame_encoder.h"

namespace kurvolant {

// Throws EncodeError, or std::bad_alloc.
std::unique_ptr<FrameEncoder> OpenGifEncoder(int fd, QSize size);

}  // namespace kurvolant
