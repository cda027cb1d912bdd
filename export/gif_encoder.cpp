#include "export/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "export/fd_output.h"

namespace kurvolant {

namespace {

constexpr int kMaxColours = 256;

// The frames' colours in order of first appearance; an index never changes once given.
class Palette {
public:
    // The index of an RGB32 pixel, added if new; -1 when the palette is full.
    int IndexOf(std::uint32_t rgb) {
        if (rgb == last_rgb_ && last_index_ >= 0) return last_index_;
        auto it = std::find(colours_.begin(), colours_.end(), rgb);
        int index = static_cast<int>(it - colours_.begin());
        if (it == colours_.end()) {
            if (colours_.size() == kMaxColours) return -1;
            colours_.push_back(rgb);
        }
        last_rgb_ = rgb;
        last_index_ = index;
        return index;
    }
    int Size() const { return static_cast<int>(colours_.size()); }

    // A giflib colour map of the first count colours, padded to a power of two (at least 2).
    ColorMapObject* Map(int count) const {
        int entries = 2;
        while (entries < count) entries *= 2;
        std::vector<GifColorType> colours(entries, GifColorType{0, 0, 0});
        for (int i = 0; i < count; ++i) {
            const std::uint32_t c = colours_[i];
            colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
        }
        ColorMapObject* map = GifMakeMapObject(entries, colours.data());
        if (!map) throw std::bad_alloc();
        return map;
    }

private:
    std::vector<std::uint32_t> colours_;
    std::uint32_t last_rgb_ = 0;
    int last_index_ = -1;
};

std::string GifReason(int error) {
    const char* reason = GifErrorString(error);
    return std::string("GIF: ") + (reason ? reason : "unknown error");
}

// giflib hands out its data a sub-block (at most 255 bytes) at a time: gathered here, it
// reaches the file in large writes.
class BufferedOutput {
public:
    explicit BufferedOutput(int fd) : out_(fd) { buffer_.reserve(kSize); }

    bool Write(const GifByteType* bytes, int size) {
        if (buffer_.size() + static_cast<std::size_t>(size) > kSize && !Flush()) return false;
        buffer_.insert(buffer_.end(), bytes, bytes + size);
        return true;
    }
    bool Flush() {
        const bool ok = out_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }
    // What is still buffered is dropped too.
    void Abandon() {
        out_.Abandon();
        buffer_.clear();
    }
    const std::string& Error() const { return out_.Error(); }
    int ErrorNumber() const { return out_.ErrorNumber(); }

private:
    static constexpr std::size_t kSize = 1 << 16;
    FdOutput out_;
    std::vector<GifByteType> buffer_;
};

int WriteToFd(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* out = static_cast<BufferedOutput*>(gif->UserData);
    return out->Write(bytes, size) ? size : 0;
}

class GifEncoder final : public FrameEncoder {
public:
    GifEncoder(int fd, QSize size, int delay) : out_(fd), size_(size), delay_(delay) {
        if (size.width() < 1 || size.height() < 1 || size.width() > 65535 ||
            size.height() > 65535) {
            throw EncodeError("a GIF cannot be " + std::to_string(size.width()) + "x" +
                              std::to_string(size.height()) + " pixels");
        }
        int error = 0;
        gif_ = EGifOpen(&out_, WriteToFd, &error);
        if (!gif_) Throw(error);
        EGifSetGifVersion(gif_, true);
    }

    ~GifEncoder() override {
        // Unfinished: giflib still writes its trailer on closing, which must not reach the file.
        out_.Abandon();
        int error = 0;
        EGifCloseFile(gif_, &error);
        if (global_) GifFreeMapObject(global_);
    }

    void Add(const QImage& frame, const QRect& changed) override {
        const bool first = frames_ == 0;
        QRect rect = first ? QRect(QPoint(0, 0), size_) : changed & QRect(QPoint(0, 0), size_);
        // A frame still needs an image to keep its time: one pixel that stays as it was.
        if (rect.isEmpty()) rect = QRect(0, 0, 1, 1);

        // Indices of the whole rectangle before the maps that precede them: a colour first seen
        // anywhere in it may still join them. At most a quarter of the frame's bytes (the first
        // frame, taken whole); looking the colours up twice instead would cost more time.
        indices_.resize(static_cast<std::size_t>(rect.width()) * rect.height());
        GifByteType* index = indices_.data();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const int i = palette_.IndexOf(row[x] | 0xFF000000u);
                if (i < 0) throw EncodeError("a GIF frame has more than 256 colours");
                *index++ = static_cast<GifByteType>(i);
            }
        }

        if (first) {
            global_size_ = palette_.Size();
            global_ = palette_.Map(global_size_);
            Check(EGifPutScreenDesc(gif_, size_.width(), size_.height(), global_->BitsPerPixel, 0,
                                    global_));
            PutLoopForever();
        }
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        // Colours first seen after the first frame travel in a local map from then on.
        ColorMapObject* local =
            palette_.Size() > global_size_ ? palette_.Map(palette_.Size()) : nullptr;
        const int put =
            EGifPutImageDesc(gif_, rect.x(), rect.y(), rect.width(), rect.height(), false, local);
        if (local) GifFreeMapObject(local);
        Check(put);
        for (int y = 0; y < rect.height(); ++y) {
            Check(EGifPutLine(gif_, indices_.data() + static_cast<std::size_t>(y) * rect.width(),
                              rect.width()));
        }
        ++frames_;
    }

    void Finish() override {
        if (frames_ == 0) throw EncodeError("a GIF needs at least one frame");
        int error = 0;
        const int closed = EGifCloseFile(gif_, &error);
        gif_ = nullptr;
        if (closed != GIF_OK || !out_.Flush()) Throw(error);
    }

private:
    // The NETSCAPE2.0 application extension with a loop count of 0: play forever.
    void PutLoopForever() {
        static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoops[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_, sizeof kApp, kApp));
        Check(EGifPutExtensionBlock(gif_, sizeof kLoops, kLoops));
        Check(EGifPutExtensionTrailer(gif_));
    }

    void Check(int result) {
        if (result != GIF_OK) Throw(gif_ ? gif_->Error : 0);
    }

    [[noreturn]] void Throw(int gif_error) {
        if (!out_.Error().empty()) throw EncodeError(out_.Error(), out_.ErrorNumber());
        if (gif_error == E_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
        throw EncodeError(GifReason(gif_error));
    }

    BufferedOutput out_;
    QSize size_;
    int delay_;  // hundredths of a second a frame
    GifFileType* gif_ = nullptr;
    Palette palette_;
    ColorMapObject* global_ = nullptr;
    int global_size_ = 0;
    int frames_ = 0;
    std::vector<GifByteType> indices_;
};

}  // namespace

std::unique_ptr<FrameEncoder> OpenGifEncoder(int fd, QSize size, int delay) {
    return std::make_unique<GifEncoder>(fd, size, delay);
}

}  // namespace kurvolant
