#pragma once
// Animation frames streamed into a file, one encoder per format, writing to an open descriptor.
// Frames pass through one at a time; nothing keeps more than the encoder's own look-ahead.

#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kurvolant {

// Encoding or writing failed; the message names what, in English. A refused write also keeps
// the system's errno, so that the window can tell its reason in its own words.
class EncodeError : public std::runtime_error {
public:
    explicit EncodeError(const std::string& what, int error_number = 0)
        : std::runtime_error(what), error_number_(error_number) {}
    // errno of the write or seek that failed; 0 when encoding itself failed.
    int ErrorNumber() const { return error_number_; }

private:
    int error_number_;
};

// .gif: exact colours, 20 ms a frame (at the normal pace), looping; .mp4: H.264 in yuv420p;
// .webm: VP9.
enum class AnimationFormat { Gif, Mp4, WebM };

// The format a file name asks for by its extension (any case); none for other names.
std::optional<AnimationFormat> AnimationFormatFor(std::string_view file);

class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;
    // The next frame, Format_RGB32 in the size the encoder was opened with. changed covers every
    // pixel that differs from the previous frame (the first frame is taken whole).
    virtual void Add(const QImage& frame, const QRect& changed) = 0;
    // Ends the stream: what is still buffered and the file's closing parts are written. An
    // encoder destroyed without it (a cancel or a failure) writes nothing more.
    virtual void Finish() = 0;
};

// An encoder writing to fd (seekable, at offset 0; it stays open and the caller's) at fps frames
// per second: GIF only at 50, videos at 50 or 100; each frame shown stretch (1, 2 or 4) times as
// long, for a slower pace. Throws EncodeError; here and in Add and Finish, std::bad_alloc when
// the encoder's memory cannot be had.
std::unique_ptr<FrameEncoder> OpenEncoder(AnimationFormat format, int fd, QSize size, int fps,
                                          int stretch = 1);

}  // namespace kurvolant
