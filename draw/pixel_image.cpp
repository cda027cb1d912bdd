/*
 * Does half-open rectangle arithmetic and owns one pixel buffer, where null means no buffer and
 * size 0. Buffers are allocated in the sizing constructor, which Copy goes through too, so a
 * failed allocation comes back as a null image and not as an exception.
 */
#include "draw/pixel_image.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace kurvolant {

namespace {

// Larger buffers are refused up front: with memory overcommit a huge allocation can succeed
// and filling it would then exhaust memory instead of failing cleanly.
constexpr long long kMaxImageBytes = INT_MAX;

}  // namespace

Rect Rect::Intersected(const Rect& r) const {
    const int l = std::max(x, r.x), t = std::max(y, r.y);
    const int rr = std::min(Right(), r.Right()), b = std::min(Bottom(), r.Bottom());
    // Edges that only touch share no pixel: x from 0 to 4 and from 4 to 6 give l = 4 and rr = 4.
    // An empty operand ends here too.
    if (l >= rr || t >= b) return {};
    return {l, t, rr - l, b - t};
}

Rect Rect::United(const Rect& r) const {
    if (r.IsEmpty()) return *this;
    if (IsEmpty()) return r;
    const int l = std::min(x, r.x), t = std::min(y, r.y);
    return {l, t, std::max(Right(), r.Right()) - l, std::max(Bottom(), r.Bottom()) - t};
}

PixelImage::PixelImage(int width, int height) {
    // Dividing the limit keeps the byte count from overflowing; the height test must come first,
    // or a height of 0 would divide by zero.
    if (width <= 0 || height <= 0 || width > kMaxImageBytes / 4 / height) return;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bits_.reset(new (std::nothrow) std::uint32_t[count]);
    if (!bits_) return;
    // Set only once the buffer exists, so a refused or failed image keeps size 0.
    width_ = width;
    height_ = height;
}

// Leaves the source null with size 0; a defaulted move would keep its old size beside no buffer.
PixelImage::PixelImage(PixelImage&& other) noexcept
    : bits_(std::move(other.bits_)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      ratio_(std::exchange(other.ratio_, 1.0)) {}

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept {
    bits_ = std::move(other.bits_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    ratio_ = std::exchange(other.ratio_, 1.0);
    return *this;
}

PixelImage PixelImage::Copy() const {
    PixelImage copy(width_, height_);
    if (copy.IsNull()) return copy;
    std::copy(Bits(), Bits() + static_cast<std::size_t>(Stride()) * height_, copy.Bits());
    copy.ratio_ = ratio_;
    return copy;
}

void PixelImage::Fill(std::uint32_t value) {
    if (IsNull()) return;
    std::fill(Bits(), Bits() + static_cast<std::size_t>(Stride()) * height_, value);
}

}  // namespace kurvolant
