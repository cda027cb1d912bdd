/*
 * Maps a file name's extension to an animation format and opens that format's encoder, checking
 * pace and frame rate before the descriptor is handed on.
 */
#include "export/frame_encoder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "export/gif_encoder.h"
#include "export/video_encoder.h"

namespace kurvolant {

std::optional<AnimationFormat> AnimationFormatFor(std::string_view file) {
    const auto dot = file.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // Only what follows the last dot counts: "a.b.GIF" gives "gif", while "a." gives an empty text
    // that matches no format.
    std::string ext(file.substr(dot + 1));
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "gif") return AnimationFormat::Gif;
    if (ext == "mp4") return AnimationFormat::Mp4;
    if (ext == "webm") return AnimationFormat::WebM;
    return std::nullopt;
}

std::unique_ptr<FrameEncoder> OpenEncoder(AnimationFormat format, int fd, QSize size, int fps,
                                          int stretch) {
    if (stretch != 1 && stretch != 2 && stretch != 4)
        throw EncodeError("a frame is shown 1, 2 or 4 times as long");
    if (format == AnimationFormat::Gif) {
        // GIF delays are whole hundredths, and players slow down anything under two.
        if (fps != 50) throw EncodeError("a GIF plays at 50 frames per second only");
        // At 50 frames per second a frame lasts 100 / 50 = 2 hundredths; stretch 4 makes it 8.
        return OpenGifEncoder(fd, size, 2 * stretch);
    }
    if (fps != 50 && fps != 100) throw EncodeError("a video plays at 50 or 100 frames per second");
    return OpenVideoEncoder(format, fd, size, fps, stretch);
}

}  // namespace kurvolant
