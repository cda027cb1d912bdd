#include "draw/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace kurvolant {
namespace {

// Products of two coordinate differences (up to 2^32 each) do not fit in 64 bits.
__extension__ using Int128 = __int128;

std::int64_t FloorDiv(Int128 a, std::int64_t b) {  // b > 0
    Int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return static_cast<std::int64_t>(q);
}

std::int64_t CeilDiv(Int128 a, std::int64_t b) {  // b > 0
    Int128 q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return static_cast<std::int64_t>(q);
}

// Writable pixel rows of an image, and the part of it that may be written.
struct Pixels {
    std::uint32_t* bits;
    std::int64_t stride;         // in pixels
    std::int64_t left, top;      // first writable column and row
    std::int64_t right, bottom;  // last writable column and row

    Pixels(PixelImage& image, const Rect& clip)
        : bits(image.Bits()),
          stride(image.Stride()),
          left(std::max(clip.x, 0)),
          top(std::max(clip.y, 0)),
          right(std::min<std::int64_t>(std::int64_t{clip.x} + clip.width, image.Width()) - 1),
          bottom(std::min<std::int64_t>(std::int64_t{clip.y} + clip.height, image.Height()) - 1) {}

    std::uint32_t* Row(std::int64_t y) const { return bits + y * stride; }

    // Solid fill of x0..x1 x y0..y1 (inclusive), clipped.
    void FillRect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  std::uint32_t v) const {
        x0 = std::max(x0, left);
        y0 = std::max(y0, top);
        x1 = std::min(x1, right);
        y1 = std::min(y1, bottom);
        if (x0 > x1 || y0 > y1) return;
        for (std::int64_t y = y0; y <= y1; ++y) std::fill(Row(y) + x0, Row(y) + x1 + 1, v);
    }
};

struct Brush {
    BrushStyle style;
    std::uint32_t value;
    std::int64_t period = kHatchPeriod;  // hatch: a line every period pixels ...
    std::int64_t line = 1;               // ... this many pixels wide

    // One row of a filled area, x0..x1 inclusive, clipped.
    void Span(const Pixels& px, std::int64_t y, std::int64_t x0, std::int64_t x1) const {
        if (style == BrushStyle::Clear || y < px.top || y > px.bottom) return;
        x0 = std::max(x0, px.left);
        x1 = std::min(x1, px.right);
        if (x0 > x1) return;
        std::uint32_t* row = px.Row(y);
        if (style == BrushStyle::Solid) {
            std::fill(row + x0, row + x1 + 1, value);
            return;
        }
        // Forward diagonal hatch: (x - y) mod period < line, phase fixed to the image so that
        // neighbouring shapes continue the same lines.
        const std::int64_t first = x0 + (((y - x0) % period) + period) % period;
        for (std::int64_t x = first - period; x <= x1; x += period) {
            const std::int64_t l = std::max(x, x0), r = std::min(x + line - 1, x1);
            if (l <= r) std::fill(row + l, row + r + 1, value);
        }
    }

    void Rect(const Pixels& px, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) const {
        y0 = std::max(y0, px.top);
        y1 = std::min(y1, px.bottom);
        for (std::int64_t y = y0; y <= y1; ++y) Span(px, y, x0, x1);
    }
};

// A pen stamps a w x w square at each pixel of a line, covering [x - w/2, x - w/2 + w - 1].
struct PenStamp {
    int before;  // w / 2
    int after;   // w - 1 - w / 2
    std::uint32_t value;

    explicit PenStamp(int w, std::uint32_t v) : before(w / 2), after(w - 1 - w / 2), value(v) {}

    // Every line pixel in x0..x1 x y0..y1 (inclusive).
    void Run(const Pixels& px, std::int64_t x0, std::int64_t y0, std::int64_t x1,
             std::int64_t y1) const {
        px.FillRect(x0 - before, y0 - before, x1 + after, y1 + after, value);
    }
};

// Row spans of the ellipse inscribed in the pixel box x0..x1 x y0..y1 (inclusive).
// Pixel centres are tested against semi-axes reaching 0.2 px beyond the outermost pixel centres:
// the ellipse touches all four sides of its box, and a 9-pixel disk gets rows 3,5,7,9,9,9,7,5,3
// wide, which reads as a round dot.
class EllipseRows {
public:
    EllipseRows(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
        : y0_(y0),
          y1_(y1),
          sum_x_(x0 + x1),
          cy_((static_cast<double>(y0) + static_cast<double>(y1)) / 2.0),
          rx_((static_cast<double>(x1) - static_cast<double>(x0)) / 2.0 + 0.2),
          ry_((static_cast<double>(y1) - static_cast<double>(y0)) / 2.0 + 0.2) {}

    // False for rows outside the ellipse; l..r otherwise.
    bool Row(std::int64_t y, std::int64_t& l, std::int64_t& r) const {
        if (y < y0_ || y > y1_) return false;
        const double q = (static_cast<double>(y) - cy_) / ry_;
        const double half = rx_ * std::sqrt(std::max(0.0, 1.0 - q * q));
        // Work in doubled coordinates, where the centre sum_x_ is an integer, so that the span
        // is exactly symmetric: offsets 2x - sum_x_ share the parity of sum_x_.
        auto o = static_cast<std::int64_t>(std::floor(2.0 * half));
        if (((o - sum_x_) & 1) != 0) --o;
        if (o < 0) return false;
        l = (sum_x_ - o) / 2;
        r = (sum_x_ + o) / 2;
        return true;
    }

private:
    std::int64_t y0_, y1_, sum_x_;
    double cy_, rx_, ry_;
};

}  // namespace

PixelImage NewFrameImage(int w, int h) {
    PixelImage image(w, h);
    image.Fill(ToRgb32(clWhite));
    return image;
}

Canvas::Canvas(PixelImage& image, double scale, Letters& letters)
    : image_(image), scale_(scale), letters_(letters) {
    ClearClip();
    SetFontPixels(kSurfaceFontPixels);
}

void Canvas::SetClip(const Rect& clip) {
    clip_ = clip;
}

void Canvas::ClearClip() {
    clip_ = Rect{0, 0, image_.Width(), image_.Height()};
}

int Canvas::Scaled(double length) const {
    return static_cast<int>(std::floor(length * scale_ + 0.5));
}

int Canvas::HatchPeriod() const {
    return std::max(kMinHatchPeriod, Scaled(kHatchPeriod));
}

int Canvas::HatchLine() const {
    return std::clamp(Scaled(1), 1, HatchPeriod());
}

void Canvas::SetPenWidth(int w) {
    pen_width_ = std::max(1, Scaled(w));
}

void Canvas::SetFontPixels(int pixels) {
    font_pixels_ = std::max(1, Scaled(pixels));
}

void Canvas::SetBrushColor(Color c) {
    brush_color_ = c;
    if (brush_style_ == BrushStyle::Clear) brush_style_ = BrushStyle::Solid;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (image_.IsNull()) return;
    std::int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    std::int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    const Pixels px(image_, clip_);
    const Brush brush{brush_style_, ToRgb32(brush_color_), HatchPeriod(), HatchLine()};
    if (pen_style_ == PenStyle::Clear) {
        brush.Rect(px, l, t, r - 2, b - 2);
        return;
    }
    --r;
    --b;
    if (l > r || t > b) return;
    brush.Rect(px, l + 1, t + 1, r - 1, b - 1);
    const PenStamp pen(pen_width_, ToRgb32(pen_color_));
    pen.Run(px, l, t, r, t);
    pen.Run(px, l, b, r, b);
    pen.Run(px, l, t, l, b);
    pen.Run(px, r, t, r, b);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (image_.IsNull()) return;
    const std::int64_t l = std::min(x1, x2), t = std::min(y1, y2);
    std::int64_t r = std::max(x1, x2) - 1, b = std::max(y1, y2) - 1;
    const Pixels px(image_, clip_);
    const Brush brush{brush_style_, ToRgb32(brush_color_), HatchPeriod(), HatchLine()};
    const bool pen = pen_style_ != PenStyle::Clear;
    if (!pen) {
        --r;
        --b;
    }
    if (l > r || t > b) return;
    const EllipseRows rows(l, t, r, b);
    // Only rows that can touch the image, including the pen's reach beyond them.
    const std::int64_t reach = pen ? pen_width_ : 0;
    const std::int64_t y_first = std::max(t, px.top - reach);
    const std::int64_t y_last = std::min(b, px.bottom + reach);
    // Interior pixels are those not at a row's ends whose vertical neighbours are inside too;
    // the rest of each row is outline.
    auto interior = [&rows](std::int64_t y, std::int64_t sl, std::int64_t sr, std::int64_t& il,
                            std::int64_t& ir) {
        il = sl + 1;
        ir = sr - 1;
        for (std::int64_t ny : {y - 1, y + 1}) {
            std::int64_t nl, nr;
            if (!rows.Row(ny, nl, nr)) return false;
            il = std::max(il, nl);
            ir = std::min(ir, nr);
        }
        return il <= ir;
    };
    for (std::int64_t y = y_first; y <= y_last; ++y) {
        std::int64_t sl, sr, il, ir;
        if (!rows.Row(y, sl, sr)) continue;
        if (!pen) {
            brush.Span(px, y, sl, sr);
        } else if (interior(y, sl, sr, il, ir)) {
            brush.Span(px, y, il, ir);
        }
    }
    if (!pen) return;
    // Outline after all of the fill, so that a wide pen reaching into other rows stays on top.
    const PenStamp stamp(pen_width_, ToRgb32(pen_color_));
    for (std::int64_t y = y_first; y <= y_last; ++y) {
        std::int64_t sl, sr, il, ir;
        if (!rows.Row(y, sl, sr)) continue;
        if (!interior(y, sl, sr, il, ir)) {
            stamp.Run(px, sl, y, sr, y);
            continue;
        }
        if (il > sl) stamp.Run(px, sl, y, il - 1, y);
        if (ir < sr) stamp.Run(px, ir + 1, y, sr, y);
    }
}

void Canvas::MoveTo(int x, int y) {
    pos_x_ = x;
    pos_y_ = y;
}

void Canvas::LineTo(int x, int y) {
    DrawLine(pos_x_, pos_y_, x, y);
    pos_x_ = x;
    pos_y_ = y;
}

// Bresenham from (x0, y0) towards (x1, y1), end point excluded. Step i of the major axis puts
// the minor axis at floor((2*i*minor_len + major_len) / (2*major_len)), i.e. rounded with ties
// moving away from the start. That closed form lets the steps outside the image be skipped
// exactly instead of walked, so far-off coordinates cost nothing.
void Canvas::DrawLine(int x0, int y0, int x1, int y1) {
    if (pen_style_ == PenStyle::Clear || image_.IsNull()) return;
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    if (dx == 0 && dy == 0) return;
    const Pixels px(image_, clip_);
    const PenStamp stamp(pen_width_, ToRgb32(pen_color_));

    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t maj_len = x_major ? std::abs(dx) : std::abs(dy);
    const std::int64_t min_len = x_major ? std::abs(dy) : std::abs(dx);
    const std::int64_t maj_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t min_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t maj0 = x_major ? x0 : y0;
    const std::int64_t min0 = x_major ? y0 : x0;
    // A line pixel p is visible when its stamp [p - before, p + after] meets the writable part.
    const std::int64_t maj_hi = (x_major ? px.right : px.bottom) + stamp.before;
    const std::int64_t min_hi = (x_major ? px.bottom : px.right) + stamp.before;
    const std::int64_t maj_lo = (x_major ? px.left : px.top) - stamp.after;
    const std::int64_t min_lo = (x_major ? px.top : px.left) - stamp.after;

    // Steps whose major coordinate is visible.
    std::int64_t first = 0, last = maj_len - 1;
    if (maj_step > 0) {
        first = std::max(first, maj_lo - maj0);
        last = std::min(last, maj_hi - maj0);
    } else {
        first = std::max(first, maj0 - maj_hi);
        last = std::min(last, maj0 - maj_lo);
    }
    // Minor offsets (0..min_len along the line) that are visible.
    const std::int64_t m_lo = min_step > 0 ? min_lo - min0 : min0 - min_hi;
    const std::int64_t m_hi = min_step > 0 ? min_hi - min0 : min0 - min_lo;
    if (m_hi < 0 || m_lo > min_len) return;
    // First step whose minor offset reaches k (1 <= k <= min_len).
    auto first_reaching = [&](std::int64_t k) {
        return CeilDiv(static_cast<Int128>(2 * k - 1) * maj_len, 2 * min_len);
    };
    if (m_lo > 0) first = std::max(first, first_reaching(m_lo));
    if (m_hi < min_len) last = std::min(last, first_reaching(m_hi + 1) - 1);
    if (first > last) return;

    const Int128 num = static_cast<Int128>(2 * first) * min_len + maj_len;
    std::int64_t m = FloorDiv(num, 2 * maj_len);
    std::int64_t err = static_cast<std::int64_t>(num - static_cast<Int128>(m) * (2 * maj_len));
    const std::int64_t err_step = 2 * min_len, err_wrap = 2 * maj_len;
    std::int64_t maj = maj0 + maj_step * first;
    std::int64_t mn = min0 + min_step * m;
    std::int64_t count = last - first + 1;

    if (pen_width_ == 1) {
        // Every visible pixel is inside the image here: walk an index into the pixel buffer.
        const std::int64_t sx = x_major ? maj_step : min_step;
        const std::int64_t sy = x_major ? min_step : maj_step;
        const std::int64_t maj_d = x_major ? sx : sy * px.stride;
        const std::int64_t min_d = x_major ? sy * px.stride : sx;
        const std::int64_t x = x_major ? maj : mn, y = x_major ? mn : maj;
        std::int64_t idx = y * px.stride + x;
        const std::uint32_t v = stamp.value;
        for (; count > 0; --count) {
            px.bits[idx] = v;
            idx += maj_d;
            err += err_step;
            if (err >= err_wrap) {
                err -= err_wrap;
                idx += min_d;
            }
        }
        return;
    }
    for (; count > 0; --count) {
        const std::int64_t x = x_major ? maj : mn, y = x_major ? mn : maj;
        stamp.Run(px, x, y, x, y);
        maj += maj_step;
        err += err_step;
        if (err >= err_wrap) {
            err -= err_wrap;
            mn += min_step;
        }
    }
}

// Scanline fill with the alternate rule: row y crosses the edges with y in [top, bottom) at
// x-intercepts X; spans run from ceil(X_left) to ceil(X_right) - 1. The intercepts are stepped
// exactly in integers (quotient and remainder) so long thin edges cannot drift.
void Canvas::FillPolygon(std::span<const TPoint> points) {
    if (brush_style_ == BrushStyle::Clear || points.size() < 3 || image_.IsNull()) return;
    const Pixels px(image_, clip_);
    const Brush brush{brush_style_, ToRgb32(brush_color_), HatchPeriod(), HatchLine()};

    struct Edge {
        std::int64_t first_row, end_row;  // visible rows, end exclusive
        std::int64_t x_top;               // x of the upper end point
        std::int64_t c;                   // intercept at the current row is x_top + c/d ...
        std::int64_t r;                   // ... exactly x_top + (c*d - r)/d, 0 <= r < d
        std::int64_t d, q_step, r_step;   // per row: dx = q_step*d + r_step
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        TPoint a = points[i], b = points[(i + 1) % points.size()];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        const std::int64_t first = std::max<std::int64_t>(a.Y, px.top);
        const std::int64_t end = std::min<std::int64_t>(b.Y, px.bottom + 1);
        if (first >= end) continue;
        Edge e{};
        e.first_row = first;
        e.end_row = end;
        e.x_top = a.X;
        e.d = static_cast<std::int64_t>(b.Y) - a.Y;
        const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X;
        const Int128 t = static_cast<Int128>(first - a.Y) * dx;
        e.c = CeilDiv(t, e.d);
        e.r = static_cast<std::int64_t>(static_cast<Int128>(e.c) * e.d - t);
        e.q_step = FloorDiv(dx, e.d);
        e.r_step = dx - e.q_step * e.d;
        edges.push_back(e);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.first_row < b.first_row; });

    std::vector<Edge*> active;
    std::vector<std::int64_t> xs;
    std::size_t next = 0;
    std::int64_t y = edges.front().first_row;
    while (next < edges.size() || !active.empty()) {
        if (active.empty()) y = std::max(y, edges[next].first_row);
        while (next < edges.size() && edges[next].first_row == y) active.push_back(&edges[next++]);
        xs.clear();
        for (const Edge* e : active) xs.push_back(e->x_top + e->c);
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) brush.Span(px, y, xs[i], xs[i + 1] - 1);
        ++y;
        std::erase_if(active, [y](const Edge* e) { return e->end_row <= y; });
        for (Edge* e : active) {
            e->c += e->q_step;
            e->r -= e->r_step;
            if (e->r < 0) {
                e->r += e->d;
                ++e->c;
            }
        }
    }
}

void Canvas::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2) return;
    FillPolygon(points);
    // Each segment leaves out its end point, which the next segment starts on.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint a = points[i], b = points[(i + 1) % points.size()];
        DrawLine(a.X, a.Y, b.X, b.Y);
    }
}

void Canvas::TextOut(int x, int y, std::string_view text) {
    std::int64_t at = x;
    for (const char letter : text) {
        // Beyond the image's right edge no further letter can show.
        if (image_.IsNull() || at >= image_.Width()) return;
        const GlyphMask& mask = letters_.Get(letter, font_pixels_);
        DrawMask(static_cast<int>(at), y, mask);
        at += mask.advance;
    }
}

void Canvas::DrawMask(int x, int y, const GlyphMask& mask) {
    if (image_.IsNull()) return;
    const std::int64_t w = mask.advance;
    const std::int64_t h = mask.height;
    if (x >= image_.Width() || y >= image_.Height() || x + w <= 0 || y + h <= 0) return;
    const Pixels px(image_, clip_);
    if (brush_style_ != BrushStyle::Clear) {
        px.FillRect(x, y, x + w - 1, y + h - 1, ToRgb32(brush_color_));
    }
    for (const GlyphMask::Run& run : mask.runs) {
        px.FillRect(std::int64_t{x} + run.x0, std::int64_t{y} + run.y, std::int64_t{x} + run.x1,
                    std::int64_t{y} + run.y, ToRgb32(clWindowText));
    }
}

void Canvas::Draw(int x, int y, const PixelImage& src) {
    if (image_.IsNull() || src.IsNull()) return;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(x) + src.Width(), image_.Width());
    const std::int64_t y1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(y) + src.Height(), image_.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const Pixels dst(image_, Rect{0, 0, image_.Width(), image_.Height()});
    for (std::int64_t row = y0; row < y1; ++row) {
        const std::uint32_t* s = src.Row(static_cast<int>(row - y)) + (x0 - x);
        std::memcpy(dst.Row(row) + x0, s, static_cast<std::size_t>(x1 - x0) * 4);
    }
}

}  // namespace kurvolant
