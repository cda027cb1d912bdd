#include "render/paint_pass.h"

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

void DrawSegment(Canvas& c, TPoint from, TPoint to) {
    c.MoveTo(from.X, from.Y);
    c.LineTo(to.X, to.Y);
}

void DrawDot(Canvas& c, TPoint p) {
    c.Ellipse(p.X - kMarkerRadius, p.Y - kMarkerRadius, p.X + kMarkerRadius + 1,
              p.Y + kMarkerRadius + 1);
}

// A yellow dot with its letter just right of and below the point.
void DrawMarker(Canvas& c, TPoint p, QChar letter) {
    c.SetBrushColor(clYellow);
    DrawDot(c, p);
    c.SetBrushStyle(BrushStyle::Clear);
    c.TextOut(p.X + kMarkerRadius, p.Y + kMarkerRadius, QStringView(&letter, 1));
}

}  // namespace

QImage PaintFrame(RollState& state, const PassInputs& in) {
    const int W = in.width;
    const int H = in.height;
    QImage image = NewFrameImage(W, H);
    if (image.isNull()) {
        throw FrameError("Kein Bild mit " + std::to_string(W) + " x " + std::to_string(H) +
                         " Pixeln verfügbar");
    }
    Canvas canvas(image);

    const int a = ReadParam(in.text_a, kAxisMin, kParamMax);
    const int b = ReadParam(in.text_b, kAxisMin, kParamMax);
    const int d = ReadParam(in.text_d, 0, kParamMax);

    // Ground: hatched band reaching the image's right and bottom edges, then the ground line.
    canvas.SetBrushColor(kGroundHatch);
    canvas.SetBrushStyle(BrushStyle::FDiagonal);
    canvas.SetPenStyle(PenStyle::Clear);
    canvas.Rectangle(0, H - kGroundBand, W + 1, H + 1);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushColor(kEllipseFill);
    canvas.SetPenColor(clBlue);
    canvas.SetPenWidth(2);
    DrawSegment(canvas, {0, H - kGroundBand + 1}, {W, H - kGroundBand + 1});
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);

    const FramePoints frame = ComputeFramePoints(a, b, d, state.RollParam(), H);
    if (in.draw_ellipse) canvas.Polygon(frame.outline);

    // The trace is drawn before it wraps, so a full trace shows once with its newest point.
    state.AppendTrace(frame.tracer);
    canvas.SetPenColor(clBlue);
    const auto trace = state.Trace();
    if (!trace.empty()) {
        const TPoint first = RoundToPixel(trace.front());
        canvas.MoveTo(first.X, first.Y);
        if (in.draw_curve) {
            for (const TracePoint& p : trace.subspan(1)) {
                const TPoint q = RoundToPixel(p);
                canvas.LineTo(q.X, q.Y);
            }
        }
    }
    state.WrapTrace();

    if (in.draw_ellipse) {
        DrawSegment(canvas, frame.markers[kMarkerM], frame.markers[kMarkerP]);  // the spoke
        canvas.SetPenColor(clBlack);
        DrawMarker(canvas, frame.markers[kMarkerM], u'M');
        DrawMarker(canvas, frame.markers[kMarkerF], u'F');
        DrawMarker(canvas, frame.markers[kMarkerP], u'P');
    }

    if (in.timer_enabled) state.RunOffCheck(a, b, W, frame.pose.L);
    return image;
}

}  // namespace kurvolant
