/*
 * Rolls an ellipse for a number of ticks, writes the resulting scene as SVG and checks it in two
 * ways: by reading the document's elements back, and by rendering it and comparing it with the
 * pixel frame of the same pass. One run supplies the scene and the frame from a single record, so
 * both pictures show the same state. The picture comparison turns each image into a mask of chosen
 * pixels and requires the masks to lie within one pixel of each other in both directions, since
 * the rendered drawing is smoothed and the frame is not.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/roll_pose.h"
#include "render/qt_frame.h"
#include "render/svg_document.h"
#include "tests/support/svg_doc.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

using test::ReadSvg;
using test::SvgDoc;

constexpr int kW = 1006;
constexpr int kH = 497;
// The contact row, 497 - 80 = 417; the two-pixel ground line covers rows 417 and 418.
constexpr int kGround = kH - 80;

// A run from the start as the window makes it: the first paint, then ticks with the timer on.
// Keeps the scene and the frame of the last pass.
struct RunFromStart {
    PassInputs in{"100", "70", "50", true, true, false, kW, kH};
    RollState state;
    Scene scene;
    QImage frame;

    // Makes ticks + 1 passes, each appending a trace point: Go(0) leaves one point, Go(120) leaves
    // 121. The toggles in `in` must be set before the call. The timer flag stays on after a run
    // with ticks.
    void Go(int ticks) {
        state.StartRoll(in.width);
        for (int i = 0; i < ticks; ++i) {
            PaintFrameImage(Step(state, in));
            in.timer_enabled = true;
            state.TickRoll();
        }
        // The state is stepped once and the record used twice; a second Step for the frame would
        // append another point, and the frame would no longer match the scene.
        const FrameRecord record = Step(state, in);
        scene = BuildScene(record);
        frame = PaintFrameImage(record);
    }
};

TEST(SvgWriterTest, DocumentHoldsTheSceneItsTogglesAllow) {
    struct Case {
        const char* name;
        bool curve, ellipse;
        int ticks;
        bool polyline;  // a curve needs two points
    };
    for (const Case& c :
         {Case{"all", true, true, 120, true}, Case{"first frame", true, true, 0, false},
          Case{"no curve", false, true, 120, false}, Case{"no ellipse", true, false, 120, true},
          Case{"ground only", false, false, 120, false}}) {
        SCOPED_TRACE(c.name);
        RunFromStart run;
        run.in.draw_curve = c.curve;
        run.in.draw_ellipse = c.ellipse;
        run.Go(c.ticks);
        const SvgDoc doc = ReadSvg(WriteSvg(run.scene));
        ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
        const auto* svg = doc.One("svg");
        ASSERT_NE(svg, nullptr);
        EXPECT_EQ(&doc.elements.front(), svg);
        EXPECT_EQ(svg->Attr("version"), QString("1.1"));
        EXPECT_EQ(svg->namespace_uri, QString("http://www.w3.org/2000/svg"));
        // The view box has the same extent as width and height, so one user unit is one pixel,
        // which the picture comparison below depends on.
        EXPECT_EQ(svg->Attr("viewBox"), QString("0 0 1006 497"));
        EXPECT_EQ(svg->Attr("width"), QString("1006"));
        EXPECT_EQ(svg->Attr("height"), QString("497"));
        ASSERT_NE(doc.One("#ground"), nullptr);
        ASSERT_NE(doc.One("#ground-line"), nullptr);

        const auto* ellipse = doc.One("#ellipse");
        ASSERT_EQ(ellipse != nullptr, c.ellipse);
        if (ellipse) {
            EXPECT_EQ(ellipse->name, QString("ellipse"));
            EXPECT_EQ(ellipse->Num("rx"), 100);
            EXPECT_EQ(ellipse->Num("ry"), 70);
        }
        EXPECT_EQ(doc.All("circle").size(), c.ellipse ? 3u : 0u);
        EXPECT_EQ(doc.One("#spoke") != nullptr, c.ellipse);
        QStringList letters;
        for (const auto* t : doc.All("text")) letters << t->text;
        EXPECT_EQ(letters, c.ellipse ? QStringList({"M", "F", "P"}) : QStringList());

        const auto* trace = doc.One("#trace");
        ASSERT_EQ(trace != nullptr, c.polyline);
        if (trace) {
            // Every stored point, unrounded, shifted to its pixel's centre.
            const auto points = test::PolylinePoints(trace->Attr("points"));
            ASSERT_EQ(points.size(), run.scene.trace.size());
            // The final pass adds a point after the last tick, hence 121 points for 120 ticks.
            ASSERT_EQ(points.size(), static_cast<std::size_t>(c.ticks + 1));
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Pixel n spans n to n + 1 in SVG coordinates, so a stored x of 135 is written as
                // 135.5.
                EXPECT_NEAR(points[i].x(), run.scene.trace[i].X + 0.5, 1e-9) << i;
                EXPECT_NEAR(points[i].y(), run.scene.trace[i].Y + 0.5, 1e-9) << i;
            }
        }
    }
}

// --- The drawing rendered by QtSvg against the pixel frame ---------------------------------

QImage Render(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so whatever the drawing leaves bare needs the white
    // that the frame has there.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

using Mask = std::vector<bool>;
using PixelTest = std::function<bool(QRgb)>;

using Place = std::function<bool(QPoint)>;

// The mask covers the whole image, indexed y * width + x, with everything outside `area` false.
// `area` must lie inside the image; QRect's bottom() and right() are inclusive, hence the <= in
// the loops.
Mask MaskOf(const QImage& image, const PixelTest& test, QRect area, const Place& keep) {
    Mask m(static_cast<std::size_t>(image.width() * image.height()), false);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            m[static_cast<std::size_t>(y * image.width() + x)] =
                keep(QPoint(x, y)) && test(image.pixel(x, y));
    return m;
}

// Pixels of `from` with no pixel of `to` within one pixel (the 3 x 3 block around them).
std::vector<QPoint> FartherThanAPixel(const Mask& from, const Mask& to, int w, int h) {
    std::vector<QPoint> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!from[static_cast<std::size_t>(y * w + x)]) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested before the index is formed: nx = -1 would otherwise
                    // read the last pixel of the row above.
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                           to[static_cast<std::size_t>(ny * w + nx)];
                }
            if (!near) out.emplace_back(x, y);
        }
    }
    return out;
}

// The pixels the tests pick out of both pictures (in area, at places kept) lie within a pixel of
// each other, both ways; the frame has at least that many of them.
void ExpectWithinAPixel(
    const QImage& frame, const QImage& drawing, const PixelTest& in_frame,
    const PixelTest& in_drawing, QRect area, std::size_t at_least,
    const Place& keep = [](QPoint) { return true; }) {
    ASSERT_EQ(frame.size(), drawing.size());
    const int w = frame.width(), h = frame.height();
    const Mask a = MaskOf(frame, in_frame, area, keep), b = MaskOf(drawing, in_drawing, area, keep);
    // Two empty masks would agree perfectly; the minimum rules that out. Checking the frame is
    // enough, because an empty drawing then shows up as misses.
    EXPECT_GE(static_cast<std::size_t>(std::count(a.begin(), a.end(), true)), at_least);
    for (const auto& [from, to, what] :
         {std::tuple{&a, &b, "frame pixel without a drawing pixel near it"},
          std::tuple{&b, &a, "drawing pixel without a frame pixel near it"}}) {
        const auto misses = FartherThanAPixel(*from, *to, w, h);
        if (misses.empty()) continue;
        ADD_FAILURE() << misses.size() << " times: " << what << ", first at " << misses.front().x()
                      << "," << misses.front().y();
    }
}

// Compares channel by channel and ignores alpha.
bool Near(QRgb p, QRgb q, int tolerance) {
    return std::abs(qRed(p) - qRed(q)) <= tolerance &&
           std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(q)) <= tolerance;
}

class SvgLooksLikeTheFrame : public testing::Test {
protected:
    void TearDown() override {
        if (!HasFailure()) return;
        const std::string base = std::string(KURVOLANT_TEST_IMAGE_DIR) + "/" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name();
        run.frame.save(QString::fromStdString(base + ".frame.png"));
        drawing.save(QString::fromStdString(base + ".svg.png"));
    }

    void Draw(int ticks) {
        run.Go(ticks);
        drawing = Render(WriteSvg(run.scene));
        // A failed assertion here only leaves Draw, and the test body goes on; ExpectWithinAPixel
        // therefore checks the sizes again before it shares indexes between the masks.
        ASSERT_EQ(drawing.size(), run.frame.size());
    }

    RunFromStart run;
    QImage drawing;
};

TEST_F(SvgLooksLikeTheFrame, GroundLineAndHatch) {
    run.in.draw_curve = run.in.draw_ellipse = false;
    Draw(0);
    const auto blue = [](QRgb p) { return Near(p, qRgb(0, 0, 255), 24); };
    ExpectWithinAPixel(run.frame, drawing, blue, blue, QRect(0, 0, kW, kGround + 2), 2 * kW);
    // The line's two rows are blue from edge to edge in the drawing too.
    for (int x = 0; x < kW; ++x) {
        // The mask comparison would accept a line shifted by one row; this pins it to rows 417 and
        // 418.
        ASSERT_TRUE(blue(drawing.pixel(x, kGround)) && blue(drawing.pixel(x, kGround + 1))) << x;
    }
    // Rows 419 to 496, 78 in all. One pixel in eight is hatch, about 78 * 1006 / 8 = 9808, so 9000
    // leaves a small margin.
    const QRect band(0, kGround + 2, kW, kH - kGround - 2);
    ExpectWithinAPixel(
        run.frame, drawing, [](QRgb p) { return p == qRgb(128, 128, 255); },
        [](QRgb p) { return qRed(p) < 200 && qBlue(p) > 240; }, band, 9000);
}

TEST_F(SvgLooksLikeTheFrame, EllipseInterior) {
    run.in.draw_curve = false;
    Draw(37);  // a tilted pose
    const auto fill = [](QRgb p) { return Near(p, qRgb(255, 255, 208), 2); };
    // The letters are hinted pixel glyphs in one picture and smooth outlines in the other.
    const auto markers = run.scene.markers;
    // Leaves out a 12 x 14 box starting 4 pixels right of and below each marker, in both pictures.
    const auto off_letters = [markers](QPoint p) {
        for (const TPoint& m : markers) {
            if (QRect(m.X + 4, m.Y + 4, 12, 14).contains(p)) return false;
        }
        return true;
    };
    // The full ellipse covers about pi * 100 * 70 = 21991 pixels; outline, spoke, dots and letter
    // boxes take some of them, hence 20000.
    ExpectWithinAPixel(run.frame, drawing, fill, fill, QRect(0, 0, kW, kGround), 20000,
                       off_letters);
}

TEST_F(SvgLooksLikeTheFrame, Trace) {
    run.in.draw_ellipse = false;
    Draw(300);
    const auto frame_blue = [](QRgb p) { return p == qRgb(0, 0, 255); };
    // Smoothed, a one-pixel line spreads over two pixels; a quarter of its colour counts.
    const auto drawn_blue = [](QRgb p) { return qRed(p) < 192 && qBlue(p) > 200; };
    // The area ends at row 415, short of the ground line, whose blue would pass both tests as if
    // it were trace.
    ExpectWithinAPixel(run.frame, drawing, frame_blue, drawn_blue, QRect(0, 0, kW, kGround - 1),
                       300);
}

}  // namespace
}  // namespace kurvolant
