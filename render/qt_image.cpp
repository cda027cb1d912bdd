/*
 * Carries the core's pixels and rectangles over to Qt, either borrowed, with the lifetime left to
 * the caller, or handed over together with their owner.
 */
#include "render/qt_image.h"

#include <memory>
#include <utility>

namespace kurvolant {

namespace {

qsizetype BytesPerLine(const PixelImage& image) {
    // Stride counts 4-byte pixels: a stride of 1006 gives 4024 bytes. It is widened first, so the
    // product is not computed in int.
    return static_cast<qsizetype>(image.Stride()) * 4;
}

}  // namespace

QImage WrapImage(const PixelImage& image) {
    if (image.IsNull()) return {};
    QImage wrap(reinterpret_cast<const uchar*>(image.Bits()), image.Width(), image.Height(),
                BytesPerLine(image), QImage::Format_RGB32);
    wrap.setDevicePixelRatio(image.DevicePixelRatio());
    return wrap;
}

QImage AdoptImage(PixelImage image) {
    if (image.IsNull()) return {};
    auto owned = std::make_unique<PixelImage>(std::move(image));
    const auto release = [](void* p) { delete static_cast<PixelImage*>(p); };
    QImage adopted(reinterpret_cast<uchar*>(owned->Bits()), owned->Width(), owned->Height(),
                   BytesPerLine(*owned), QImage::Format_RGB32, release, owned.get());
    // Up to the release below, owned still frees the pixels, so a failed wrap loses nothing.
    if (adopted.isNull()) return {};
    adopted.setDevicePixelRatio(owned->DevicePixelRatio());
    owned.release();  // the image's last copy frees it
    return adopted;
}

QRect ToQRect(const Rect& r) {
    if (r.IsEmpty()) return {};
    return {r.x, r.y, r.width, r.height};
}

}  // namespace kurvolant
