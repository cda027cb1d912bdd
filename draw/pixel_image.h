#pragma once
// A rectangle of pixels and an image that owns its pixels, in the memory layout of an RGB32
// image (0xFFRRGGBB per pixel, rows one after the other), so that a GUI can show it uncopied.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kurvolant {

// x, y is the top-left pixel; Right() and Bottom() are exclusive. Empty when either size is not
// positive; an empty rectangle adds nothing to a union and covers no pixel.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Contains(int px, int py) const {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    // The pixels in both; an empty Rect{} when they share none.
    Rect Intersected(const Rect& r) const;
    // The smallest rectangle holding both.
    Rect United(const Rect& r) const;
    Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    bool operator==(const Rect&) const = default;
};

// Width x height pixels of 0xFFRRGGBB. Move-only: a copy is asked for with Copy().
class PixelImage {
public:
    // A null image.
    PixelImage() = default;
    // Uninitialised pixels; null when the size is not positive or cannot be allocated.
    PixelImage(int width, int height);

    PixelImage(PixelImage&& other) noexcept;
    PixelImage& operator=(PixelImage&& other) noexcept;
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;
    ~PixelImage() = default;

    // The same pixels and ratio in a buffer of its own (null if that cannot be allocated).
    PixelImage Copy() const;

    bool IsNull() const { return !bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels from one row's start to the next one's; rows are 4-byte aligned.
    int Stride() const { return width_; }
    std::uint32_t* Row(int y) { return bits_.get() + static_cast<std::ptrdiff_t>(y) * Stride(); }
    const std::uint32_t* Row(int y) const {
        return bits_.get() + static_cast<std::ptrdiff_t>(y) * Stride();
    }
    std::uint32_t* Bits() { return bits_.get(); }
    const std::uint32_t* Bits() const { return bits_.get(); }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

    // Every pixel set to value.
    void Fill(std::uint32_t value);

    // Device pixels per logical pixel; 1 unless set.
    double DevicePixelRatio() const { return ratio_; }
    void SetDevicePixelRatio(double ratio) { ratio_ = ratio; }

private:
    std::unique_ptr<std::uint32_t[]> bits_;
    int width_ = 0;
    int height_ = 0;
    double ratio_ = 1.0;
};

}  // namespace kurvolant
