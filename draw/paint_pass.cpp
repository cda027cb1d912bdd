#include "draw/paint_pass.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "draw/canvas.h"
#include "draw/frame_style.h"
#include "geometry/roll_pose.h"

namespace kurvolant {

namespace {

constexpr int kMarkerDiameter = 2 * kMarkerRadius + 1;
constexpr double kMaxScale = 64.0;

// Logical positions to device pixels: x * scale, y * scale + shift, rounded to the nearest.
struct DeviceGrid {
    double scale;
    double shift;  // less than half a pixel; puts the ground row on a whole device row

    TPoint Point(TracePoint v) const {
        return {RoundToPixel(v.X * scale), RoundToPixel(v.Y * scale + shift)};
    }
};

// Where to put the pen so that its stroke runs right of and below the device point q.
TPoint Stroke(const Canvas& c, TPoint q) {
    const int before = c.PenWidth() / 2;
    return {q.X + before, q.Y + before};
}

void DrawSegment(Canvas& c, TPoint from, TPoint to) {
    c.MoveTo(from.X, from.Y);
    c.LineTo(to.X, to.Y);
}

// A disk centred on the stroke at device point q, outlined with the current pen inside its box.
void DrawDot(Canvas& c, TPoint q) {
    const int pen = c.PenWidth();
    const int diameter =
        pen + 2 * static_cast<int>(std::floor((kMarkerDiameter * c.Scale() - pen) / 2 + 0.5));
    const int left = q.X + (pen - diameter) / 2, top = q.Y + (pen - diameter) / 2;
    const int before = pen / 2, after = pen - 1 - pen / 2;
    c.Ellipse(left + before, top + before, left + diameter - after, top + diameter - after);
}

// A yellow dot with its letter just right of and below the point.
void DrawMarker(Canvas& c, TPoint q, char letter) {
    c.SetBrushColor(clYellow);
    DrawDot(c, q);
    c.SetBrushStyle(BrushStyle::Clear);
    const int offset = c.Scaled(kMarkerRadius);
    c.TextOut(q.X + offset, q.Y + offset, letter);
}

// The device rectangle a stroke from p to q covers (points as handed to the canvas).
Rect StrokeBox(const Canvas& c, TPoint p, TPoint q) {
    const int before = c.PenWidth() / 2;
    const int left = std::min(p.X, q.X) - before, top = std::min(p.Y, q.Y) - before;
    return {left, top, std::abs(p.X - q.X) + c.PenWidth(), std::abs(p.Y - q.Y) + c.PenWidth()};
}

}  // namespace

PixelImage PaintFrame(const FrameRecord& record, Letters& letters) {
    FrameRenderer renderer(letters, false);
    renderer.Paint(record);
    return renderer.TakeFrame();
}

PixelImage FrameRenderer::DetachFrame() {
    PixelImage copy = frame_.Copy();
    if (copy.IsNull() && !frame_.IsNull())
        throw FrameError(KV_TRANSLATE_NOOP("ErrorReport", "Kein Bild für eine Kopie verfügbar"));
    std::swap(copy, frame_);
    return copy;
}

PixelImage FrameRenderer::TakeFrame() {
    shown_.valid = false;
    fresh_ = false;
    damage_ = {};
    owed_ = {};
    return std::move(frame_);
}

void FrameRenderer::KeepBand(int band_top, double scale, int ground_row) {
    const int w = frame_.Width(), h = frame_.Height() - band_top;
    if (band_.IsNull() || band_.Width() != w || band_.Height() != h) band_ = PixelImage(w, h);
    band_scale_ = scale;
    band_ground_row_ = ground_row;
    if (band_.IsNull()) return;  // no room for it: the band is hatched every pass
    std::copy(frame_.Row(band_top), frame_.Row(band_top) + std::size_t(w) * h, band_.Bits());
}

void FrameRenderer::RestoreBackground(int band_top) {
    const Rect sky = damage_.Intersected({0, 0, frame_.Width(), band_top});
    for (int y = sky.y; y < sky.Bottom(); ++y)
        std::fill_n(frame_.Row(y) + sky.x, sky.width, ToRgb32(clWhite));
    const Rect band = damage_.Intersected({0, band_top, band_.Width(), band_.Height()});
    for (int y = band.y; y < band.Bottom(); ++y)
        std::copy_n(band_.Row(y - band_top) + band.x, band.width, frame_.Row(y) + band.x);
}

bool FrameRenderer::FitsFrame(const PassSize& size) const {
    return !frame_.IsNull() && frame_.Width() == std::ceil(size.width * size.scale) &&
           frame_.Height() == std::ceil(size.height * size.scale) &&
           frame_.DevicePixelRatio() == size.scale;
}

void FrameRenderer::Prepare(const PassSize& size) {
    if (FitsFrame(size)) return;
    const double s = size.scale;
    const double device_w = std::ceil(size.width * s), device_h = std::ceil(size.height * s);
    PixelImage image;
    if (s > 0 && s <= kMaxScale && device_w <= INT_MAX && device_h <= INT_MAX)
        image = NewFrameImage(static_cast<int>(device_w), static_cast<int>(device_h));
    if (image.IsNull()) {
        throw FrameError(KV_TRANSLATE_NOOP("ErrorReport", "Kein Bild mit %1 x %2 Pixeln verfügbar"),
                         {std::to_string(size.width), std::to_string(size.height)});
    }
    image.SetDevicePixelRatio(s);
    frame_ = std::move(image);
    fresh_ = true;
    shown_.valid = false;
}

void FrameRenderer::Paint(const FrameRecord& record, bool paint) {
    const int H = record.size.height;
    const double s = record.size.scale;
    Prepare(record.size);
    // A new frame is drawn whole at once, also without paint: it has nothing to show yet.
    const bool fresh = std::exchange(fresh_, false);
    if (fresh) paint = true;
    const int Wd = frame_.Width(), Hd = frame_.Height();
    Canvas canvas(frame_, s, letters_);

    const FrameValues& v = record.values;
    const FramePoints& frame = record.points;

    const int y0 = H - kGroundBand;
    const int ground_row = canvas.Scaled(y0);
    const DeviceGrid grid{s, ground_row - y0 * s};

    // The pose tells where this frame differs from the last.
    canvas.SetPenWidth(1);
    std::array<TPoint, kOutlineVertices> outline;
    std::array<TPoint, 3> markers;
    Rect figure;
    for (int i = 0; i < kOutlineVertices; ++i) {
        outline[i] = Stroke(canvas, grid.Point(frame.outline_exact[i]));
        figure = figure.United(StrokeBox(canvas, outline[i], outline[i]));
    }
    // The dot lies within the letter offset of the point, the letter right of and below it.
    const int reach = canvas.Scaled(kMarkerDiameter) + canvas.PenWidth();
    const int font = canvas.FontPixels();
    const Rect letter = letters_.Get('M', font)
                            .extent.United(letters_.Get('F', font).extent)
                            .United(letters_.Get('P', font).extent);
    const int offset = canvas.Scaled(kMarkerRadius);
    for (int i : {kMarkerM, kMarkerP, kMarkerF}) {
        markers[i] = grid.Point(frame.markers_exact[i]);
        figure = figure.United(
            {markers[i].X - reach, markers[i].Y - reach, 2 * reach + 1, 2 * reach + 1});
        figure = figure.United(letter.Translated(markers[i].X + offset, markers[i].Y + offset));
    }
    if (!v.draw_ellipse) figure = Rect{};

    // It continues the last frame when the trace is that one's, after its wrap and run-off,
    // with this pass's point added.
    const auto trace = record.trace;
    const bool continues = shown_.valid && shown_.values == v && shown_.size == record.size &&
                           trace.size() >= 2 &&
                           trace.size() - 1 == static_cast<std::size_t>(shown_.trace_count) &&
                           trace[trace.size() - 2] == shown_.newest;
    const Rect whole{0, 0, Wd, Hd};
    Rect changed = whole;
    if (continues) {
        const TPoint last = Stroke(canvas, grid.Point(trace[trace.size() - 2]));
        const TPoint next = Stroke(canvas, grid.Point(frame.tracer));
        changed = shown_.figure.United(figure)
                      .United(StrokeBox(canvas, last, next))
                      .United(owed_)
                      .Intersected(whole);
    }
    if (!paint) {
        // The pixels stay behind: the next painted record repaints what this one would have
        // changed along with its own. One that does not continue leaves the whole frame to it.
        owed_ = changed;
        damage_ = Rect{};
        shown_ = {continues, v, record.size, record.trace_after, frame.tracer, figure};
        return;
    }
    damage_ = changed;
    owed_ = Rect{};
    canvas.SetClip(damage_);
    shown_.valid = false;  // until this pass has drawn all of its part

    // The background (white above the ground, the hatched band and the ground line below it)
    // depends on the frame's size alone: once drawn, the band's rows are kept and copied back
    // where the damage reaches into them instead of hatching them again.
    const int band_top = std::clamp(ground_row, 0, Hd);
    const bool band_kept = !band_.IsNull() && band_.Width() == Wd &&
                           band_top + band_.Height() == Hd && band_scale_ == s &&
                           band_ground_row_ == ground_row;
    if (band_kept) {
        RestoreBackground(band_top);
    } else {
        // A new image is white already; a kept one is whitened where this pass draws.
        canvas.SetPenStyle(PenStyle::Clear);
        canvas.SetBrushStyle(BrushStyle::Solid);
        canvas.SetBrushColor(clWhite);
        if (!fresh) canvas.Rectangle(0, 0, Wd + 2, Hd + 2);

        // Ground: hatched band reaching the image's right and bottom edges, then the ground
        // line.
        canvas.SetBrushColor(kGroundHatch);
        canvas.SetBrushStyle(BrushStyle::FDiagonal);
        canvas.Rectangle(0, ground_row, Wd + 1, Hd + 1);
        canvas.SetPenStyle(PenStyle::Solid);
        canvas.SetPenColor(clBlue);
        canvas.SetPenWidth(2);
        DrawSegment(canvas, Stroke(canvas, {0, ground_row}), Stroke(canvas, {Wd, ground_row}));
        if (many_passes_ && damage_ == Rect{0, 0, Wd, Hd}) KeepBand(band_top, s, ground_row);
    }
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.SetBrushColor(kEllipseFill);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);

    if (v.draw_ellipse) canvas.Polygon(outline);

    // The trace as the pass left it before its wrap: a full trace shows once with its newest
    // point.
    canvas.SetPenColor(clBlue);
    if (!trace.empty()) {
        const TPoint first = Stroke(canvas, grid.Point(trace.front()));
        canvas.MoveTo(first.X, first.Y);
        if (v.draw_curve) {
            for (const TracePoint& p : trace.subspan(1)) {
                const TPoint q = Stroke(canvas, grid.Point(p));
                canvas.LineTo(q.X, q.Y);
            }
        }
    }
    if (v.draw_ellipse) {
        // the spoke
        DrawSegment(canvas, Stroke(canvas, markers[kMarkerM]), Stroke(canvas, markers[kMarkerP]));
        canvas.SetPenColor(clBlack);
        DrawMarker(canvas, markers[kMarkerM], 'M');
        DrawMarker(canvas, markers[kMarkerF], 'F');
        DrawMarker(canvas, markers[kMarkerP], 'P');
    }

    shown_ = {true, v, record.size, record.trace_after, frame.tracer, figure};
}

}  // namespace kurvolant
