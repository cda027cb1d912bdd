/*
 * Turns 32-bit RGB pixels into 4:2:0 luma and chroma planes, choosing the codes by how close the
 * decoded, clipped colours come to the source rather than by averaging alone. Convert() walks the
 * 2x2 blocks that a rectangle touches and looks each one up in solved_. A block not found there
 * goes to Solve(), which tries five chroma pairs and asks BestLuma() for each pixel's luma under
 * each pair. Solve() depends on nothing but the four colours, so emptying the cache costs time and
 * never changes the output.
 */
#include "export/yuv420.h"

#include <algorithm>
#include <cmath>

namespace kurvolant {

namespace {

// BT.709 weights of red and blue.
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1.0 - kKr - kKb;
// Luma codes 1..254 are legal; 16 is black and 235 white, so luma may go a little beyond both.
constexpr int kLumaLo = 1, kLumaHi = 254, kChromaLo = 16, kChromaHi = 240;
// The luma limits on the 0..1 scale, about -0.068 and 1.087.
constexpr double kYLo = (kLumaLo - 16) / 219.0, kYHi = (kLumaHi - 16) / 219.0;
constexpr std::size_t kMaxSolved = 1 << 16;

// Also holds the signed channel offsets from ChromaOffset(), which leave 0..1.
struct Rgb {
    double c[3];  // red, green, blue in 0..1
};

Rgb ToRgb(std::uint32_t p) {
    return {{((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0}};
}

int Code(double v, int lo, int hi) {
    return std::clamp(static_cast<int>(std::lround(v)), lo, hi);
}

// What a chroma pair adds to each channel on top of the luma.
Rgb ChromaOffset(int cb_code, int cr_code) {
    // Green follows from red and blue because the weighted offsets must sum to zero, leaving luma
    // unchanged: Cr 240 gives pr 0.5, red +0.787 and green -0.234.
    const double pb = (cb_code - 128) / 224.0, pr = (cr_code - 128) / 224.0;
    return {{2 * (1 - kKr) * pr, -(2 * kKr * (1 - kKr) * pr + 2 * kKb * (1 - kKb) * pb) / kKg,
             2 * (1 - kKb) * pb}};
}

double Error(double y, const Rgb& o, const Rgb& t) {
    double e = 0;
    for (int c = 0; c < 3; ++c) {
        const double d = std::clamp(y + o.c[c], 0.0, 1.0) - t.c[c];
        e += d * d;
    }
    return e;
}

struct Luma {
    double y, error;
};

// The luma whose colour with offset o, clipped as a player clips it, is nearest to t. The
// error is quadratic between the points where a channel starts or stops clipping.
Luma BestLuma(const Rgb& t, const Rgb& o) {
    // Two limits and at most two cuts per channel fill all eight places.
    double cuts[8] = {kYLo, kYHi};  // in increasing order
    int n = 2;
    for (double off : o.c) {
        for (double cut : {-off, 1.0 - off}) {
            if (!(cut > kYLo && cut < kYHi)) continue;
            int i = n++;
            // Stopping at 1 is enough, as each cut lies above kYLo in place 0.
            for (; i > 1 && cuts[i - 1] > cut; --i) cuts[i] = cuts[i - 1];
            cuts[i] = cut;
        }
    }
    Luma best{kYLo, INFINITY};
    for (int i = 0; i + 1 < n; ++i) {
        const double lo = cuts[i], hi = cuts[i + 1], mid = (lo + hi) / 2;
        // Clipped channels add a constant error here, so the minimum is the mean of t - o over the
        // free ones, held to the interval. With none free the error is flat and lo serves.
        double sum = 0.0;
        int free = 0;
        for (int c = 0; c < 3; ++c) {
            const double v = mid + o.c[c];
            if (v > 0.0 && v < 1.0) {
                sum += t.c[c] - o.c[c];
                ++free;
            }
        }
        const double y = free ? std::clamp(sum / free, lo, hi) : lo;
        const double e = Error(y, o, t);
        // Strictly less, so a tie keeps the lower luma: black with neutral chroma gets kYLo, code
        // 1.
        if (e < best.error) best = {y, e};
    }
    return best;
}

}  // namespace

std::size_t Yuv420Converter::BlockHash::operator()(const Block& b) const {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (std::uint32_t p : b) h = (h ^ p) * 0x100000001B3u;
    // Multiplication carries differences only upwards; the shift brings them back to the low bits.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

Yuv420Converter::Codes Yuv420Converter::Solve(const Block& block) {
    Rgb rgb[4];
    // Each pixel's own chroma, then the mean of the four. A pure red pixel gives Cb 102, Cr 240.
    int candidates[5][2];
    double mean_pb = 0, mean_pr = 0;
    for (int i = 0; i < 4; ++i) {
        rgb[i] = ToRgb(block[i]);
        const double y = kKr * rgb[i].c[0] + kKg * rgb[i].c[1] + kKb * rgb[i].c[2];
        const double pb = (rgb[i].c[2] - y) / (2 * (1 - kKb));
        const double pr = (rgb[i].c[0] - y) / (2 * (1 - kKr));
        candidates[i][0] = Code(128 + 224 * pb, kChromaLo, kChromaHi);
        candidates[i][1] = Code(128 + 224 * pr, kChromaLo, kChromaHi);
        mean_pb += pb / 4;
        mean_pr += pr / 4;
    }
    candidates[4][0] = Code(128 + 224 * mean_pb, kChromaLo, kChromaHi);
    candidates[4][1] = Code(128 + 224 * mean_pr, kChromaLo, kChromaHi);

    Codes found[5];
    double errors[5];
    int best = 0;
    for (int k = 0; k < 5; ++k) {
        const auto [cb, cr] = candidates[k];
        const Rgb offset = ChromaOffset(cb, cr);
        Codes codes{{}, static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(cr)};
        double error = 0;
        for (int i = 0; i < 4; ++i) {
            const Luma l = BestLuma(rgb[i], offset);
            codes.y[i] = static_cast<std::uint8_t>(Code(16 + 219 * l.y, kLumaLo, kLumaHi));
            error += l.error;
        }
        found[k] = codes;
        errors[k] = error;
        if (error < errors[best]) best = k;
    }
    return found[best];
}

void Yuv420Converter::Convert(const QImage& frame, const QRect& rect, const Yuv420Planes& planes) {
    const int w = frame.width(), h = frame.height();
    // Grown outwards to whole blocks, since four pixels share one chroma pair: columns 5 to 8
    // become 4 to 9. x1 and y1 are inclusive and odd, which needs planes of even size.
    const int x0 = std::max(rect.left(), 0) & ~1, y0 = std::max(rect.top(), 0) & ~1;
    const int x1 = std::min(rect.right() | 1, planes.size.width() - 1);
    const int y1 = std::min(rect.bottom() | 1, planes.size.height() - 1);
    // Checked once per call, so a single frame may take the cache past the limit.
    if (solved_.size() > kMaxSolved) solved_.clear();
    for (int by = y0; by < y1; by += 2) {
        const std::uint32_t* rows[2];
        for (int i = 0; i < 2; ++i) {
            rows[i] = reinterpret_cast<const std::uint32_t*>(
                frame.constScanLine(std::min(by + i, h - 1)));
        }
        std::uint8_t* luma[2] = {planes.data[0] + by * planes.pitch[0],
                                 planes.data[0] + (by + 1) * planes.pitch[0]};
        std::uint8_t* cb = planes.data[1] + (by / 2) * planes.pitch[1];
        std::uint8_t* cr = planes.data[2] + (by / 2) * planes.pitch[2];
        for (int bx = x0; bx < x1; bx += 2) {
            // Repeats the last column where an odd frame width was rounded up; the planes may
            // exceed the frame by one at most, as bx itself is not clamped.
            const int right = std::min(bx + 1, w - 1);
            // Without the top byte, blocks that differ only there share one entry.
            const Block block{rows[0][bx] & 0xFFFFFFu, rows[0][right] & 0xFFFFFFu,
                              rows[1][bx] & 0xFFFFFFu, rows[1][right] & 0xFFFFFFu};
            auto it = solved_.find(block);
            if (it == solved_.end()) it = solved_.emplace(block, Solve(block)).first;
            const Codes& codes = it->second;
            luma[0][bx] = codes.y[0];
            luma[0][bx + 1] = codes.y[1];
            luma[1][bx] = codes.y[2];
            luma[1][bx + 1] = codes.y[3];
            cb[bx / 2] = codes.cb;
            cr[bx / 2] = codes.cr;
        }
    }
}

}  // namespace kurvolant
