#include "render/paint_pass.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "geometry/roll_pose.h"
#include "render/canvas.h"
#include "render/read_param.h"

namespace kurvolant {

namespace {

constexpr int kAxisMin = 25;
constexpr int kParamMax = 160;
constexpr int kGroundBand = 80;  // rows of hatched ground below the contact row
constexpr Color kGroundHatch = 0xFF8080;
constexpr Color kEllipseFill = 0xD0FFFF;
constexpr int kMarkerRadius = 4;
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
void DrawMarker(Canvas& c, TPoint q, QChar letter) {
    c.SetBrushColor(clYellow);
    DrawDot(c, q);
    c.SetBrushStyle(BrushStyle::Clear);
    const int offset = c.Scaled(kMarkerRadius);
    c.TextOut(q.X + offset, q.Y + offset, QStringView(&letter, 1));
}

}  // namespace

QImage PaintFrame(RollState& state, const PassInputs& in) {
    const int W = in.width;
    const int H = in.height;
    const double s = in.scale;
    const double device_w = std::ceil(W * s), device_h = std::ceil(H * s);
    QImage image;
    if (s > 0 && s <= kMaxScale && device_w <= INT_MAX && device_h <= INT_MAX)
        image = NewFrameImage(static_cast<int>(device_w), static_cast<int>(device_h));
    if (image.isNull()) {
        throw FrameError("Kein Bild mit " + std::to_string(W) + " x " + std::to_string(H) +
                         " Pixeln verfügbar");
    }
    const int Wd = image.width(), Hd = image.height();
    Canvas canvas(image, s);

    const int a = ReadParam(in.text_a, kAxisMin, kParamMax);
    const int b = ReadParam(in.text_b, kAxisMin, kParamMax);
    const int d = ReadParam(in.text_d, 0, kParamMax);

    const int y0 = H - kGroundBand;
    const int ground_row = canvas.Scaled(y0);
    const DeviceGrid grid{s, ground_row - y0 * s};

    // Ground: hatched band reaching the image's right and bottom edges, then the ground line.
    canvas.SetBrushColor(kGroundHatch);
    canvas.SetBrushStyle(BrushStyle::FDiagonal);
    canvas.SetPenStyle(PenStyle::Clear);
    canvas.Rectangle(0, ground_row, Wd + 1, Hd + 1);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushColor(kEllipseFill);
    canvas.SetPenColor(clBlue);
    canvas.SetPenWidth(2);
    DrawSegment(canvas, Stroke(canvas, {0, ground_row}), Stroke(canvas, {Wd, ground_row}));
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);

    const FramePoints frame = ComputeFramePoints(a, b, d, state.RollParam(), H);
    if (in.draw_ellipse) {
        std::array<TPoint, kOutlineVertices> outline;
        for (int i = 0; i < kOutlineVertices; ++i)
            outline[i] = Stroke(canvas, grid.Point(frame.outline_exact[i]));
        canvas.Polygon(outline);
    }

    // The trace is drawn before it wraps, so a full trace shows once with its newest point.
    state.AppendTrace(frame.tracer);
    canvas.SetPenColor(clBlue);
    const auto trace = state.Trace();
    if (!trace.empty()) {
        const TPoint first = Stroke(canvas, grid.Point(trace.front()));
        canvas.MoveTo(first.X, first.Y);
        if (in.draw_curve) {
            for (const TracePoint& p : trace.subspan(1)) {
                const TPoint q = Stroke(canvas, grid.Point(p));
                canvas.LineTo(q.X, q.Y);
            }
        }
    }
    state.WrapTrace();

    if (in.draw_ellipse) {
        std::array<TPoint, 3> markers;
        for (int i : {kMarkerM, kMarkerP, kMarkerF})
            markers[i] = grid.Point(frame.markers_exact[i]);
        // the spoke
        DrawSegment(canvas, Stroke(canvas, markers[kMarkerM]), Stroke(canvas, markers[kMarkerP]));
        canvas.SetPenColor(clBlack);
        DrawMarker(canvas, markers[kMarkerM], u'M');
        DrawMarker(canvas, markers[kMarkerF], u'F');
        DrawMarker(canvas, markers[kMarkerP], u'P');
    }

    if (in.timer_enabled) state.RunOffCheck(a, b, W, frame.pose.L);
    image.setDevicePixelRatio(s);
    return image;
}

}  // namespace kurvolant
