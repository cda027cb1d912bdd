#pragma once
// Video through FFmpeg's libraries: H.264 in MP4 or VP9 in WebM, yuv420p at a constant rate.
// Odd frame sizes grow by one row or column repeating the edge, as 4:2:0 needs even ones.

#include <memory>

#include "export/frame_encoder.h"

namespace kurvolant {

// format: Mp4 or WebM; fps: 50 or 100, each frame shown stretch times 1/fps seconds. Throws
// EncodeError, or std::bad_alloc.
std::unique_ptr<FrameEncoder> OpenVideoEncoder(AnimationFormat format, int fd, QSize size, int fps,
                                               int stretch = 1);

}  // namespace kurvolant
