#include "render/qt_frame.h"

#include <functional>
#include <memory>
#include <utility>

#include "render/qt_image.h"

namespace kurvolant {

QImage PaintFrameImage(const FrameRecord& record) {
    DesktopLetters letters;
    return AdoptImage(PaintFrame(record, letters));
}

QtFrameRenderer::~QtFrameRenderer() {
    Release(false);
}

void QtFrameRenderer::Release(bool detach) {
    if (!image_.isNull() && !image_.isDetached()) {
        *keeper_ = detach ? renderer_.DetachFrame() : renderer_.TakeFrame();
    }
    image_ = QImage();
    keeper_ = nullptr;
}

void QtFrameRenderer::Wrap() {
    const PixelImage& frame = renderer_.Frame();
    if (frame.IsNull()) return;
    auto keeper = std::make_unique<PixelImage>();
    const auto free_keeper = [](void* p) { delete static_cast<PixelImage*>(p); };
    QImage image(reinterpret_cast<const uchar*>(frame.Bits()), frame.Width(), frame.Height(),
                 static_cast<qsizetype>(frame.Stride()) * 4, QImage::Format_RGB32, free_keeper,
                 keeper.get());
    if (image.isNull()) return;
    keeper_ = keeper.release();  // the image's last copy frees it
    image.setDevicePixelRatio(frame.DevicePixelRatio());
    image_ = std::move(image);
}

void QtFrameRenderer::Redraw(const std::function<void()>& draw) {
    Release(true);
    // A new wrap also when draw fails: new pixels get a new cacheKey(), as a drawn-into QImage
    // does, and a frame that stays shows as it was.
    try {
        draw();
    } catch (...) {
        Wrap();
        throw;
    }
    Wrap();
}

void QtFrameRenderer::Prepare(const PassSize& size) {
    if (!image_.isNull() && renderer_.FitsFrame(size)) return;
    Redraw([&] { renderer_.Prepare(size); });
}

void QtFrameRenderer::Paint(const FrameRecord& record) {
    Redraw([&] { renderer_.Paint(record); });
}

void QtFrameRenderer::Advance(const FrameRecord& record) {
    // A frame of another size is drawn at once: then it is a pass like any other.
    if (image_.isNull() || !renderer_.FitsFrame(record.size)) {
        Paint(record);
        return;
    }
    renderer_.Paint(record, false);
}

QImage QtFrameRenderer::TakeFrame() {
    QImage frame = image_;
    Release(false);  // the pixels go with frame
    return frame;
}

QRect QtFrameRenderer::Damage() const {
    return ToQRect(renderer_.Damage());
}

}  // namespace kurvolant
