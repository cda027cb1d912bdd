#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "geometry/roll_pose.h"
#include "render/qt_frame.h"
#include "session/session.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

constexpr int kW = 1006;
constexpr int kH = 497;
constexpr int kY0 = kH - 80;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kFill = 0xFFFFFFD0;   // red 255, green 255, blue 208
constexpr QRgb kHatch = 0xFF8080FF;  // red 128, green 128, blue 255

// Each test starts a roll at the designed size; a failing test leaves its last frame as a PNG.
class PaintPassTest : public testing::Test {
protected:
    void SetUp() override { state.StartRoll(kW); }

    void TearDown() override {
        if (HasFailure() && !frame.isNull()) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            const std::string path = std::string(KURVOLANT_TEST_IMAGE_DIR) + "/" +
                                     info->test_suite_name() + "." + info->name() + ".png";
            frame.save(QString::fromStdString(path));
            std::printf("frame written to %s\n", path.c_str());
        }
    }

    QImage Pass() { return frame = PaintFrameImage(Step(state, in)); }

    QImage Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            state.TickRoll();
            Pass();
        }
        return frame;
    }

    QRgb At(int x, int y) const { return frame.pixel(x, y); }
    QRgb At(TPoint p) const { return frame.pixel(p.X, p.Y); }

    // Pixels of a colour in a rectangle x0..x1-1, y0..y1-1.
    int Count(QRgb colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += frame.pixel(x, y) == colour;
        return n;
    }

    int NonWhiteAboveGround() const { return kW * kY0 - Count(kWhite, 0, 0, kW, kY0); }

    FramePoints Points(int a = 100, int b = 70, int d = 50) const {
        return ComputeFramePoints(a, b, d, state.RollParam(), kH);
    }

    RollState state;
    PassInputs in{"100", "70", "50", true, true, false, kW, kH};
    QImage frame;
};

TEST_F(PaintPassTest, GroundBandLineAndBackground) {
    in.draw_ellipse = false;
    Pass();
    ASSERT_EQ(frame.size(), QSize(kW, kH));
    EXPECT_EQ(NonWhiteAboveGround(), 0);
    // The 2-pixel ground line covers the contact row and the one below, edge to edge.
    for (int x : {0, 500, kW - 1}) {
        EXPECT_EQ(At(x, kY0), kBlue) << x;
        EXPECT_EQ(At(x, kY0 + 1), kBlue) << x;
    }
    // Below it the forward-diagonal hatch, anchored at (0, 0), over an untouched background,
    // down to the bottom row and out to the right column.
    for (int y = kY0 + 2; y < kH; ++y) {
        for (int x : {0, 1, 7, 500, kW - 2, kW - 1}) {
            EXPECT_EQ(At(x, y), ((x - y) % 8 + 8) % 8 == 0 ? kHatch : kWhite) << x << "," << y;
        }
    }
}

TEST_F(PaintPassTest, StartFrameShowsTheEllipseRestingOnTheGround) {
    Pass();
    const FramePoints p = Points();
    const TPoint m = p.markers[kMarkerM];
    EXPECT_EQ(m, (TPoint{135, 347}));
    EXPECT_EQ(At(m.X, m.Y - 40), kFill);
    EXPECT_EQ(At(m.X, m.Y - 70), kBlack);  // top of the outline, b above the centre
    EXPECT_EQ(At(m.X, m.Y - 72), kWhite);
    // The lowest outline pixels lie on the contact row, drawn over the ground line.
    EXPECT_GT(Count(kBlack, m.X - 15, kY0, m.X + 15, kY0 + 1), 0);
    EXPECT_EQ(Count(kBlack, 0, kY0 + 1, kW, kH), 0);
    EXPECT_EQ(Count(kFill, 0, kY0 + 1, kW, kH), 0);
    // No curve yet: one trace point draws nothing, so blue above ground is the spoke only.
    EXPECT_EQ(state.TraceCount(), 1);
    EXPECT_EQ(Count(kBlue, 0, 0, kW, kY0), Count(kBlue, 85 + 5, 347, m.X - 4, 348));
}

TEST_F(PaintPassTest, MarkersSpokeAndLetters) {
    Pass();
    const FramePoints p = Points();
    for (int i : {kMarkerM, kMarkerF, kMarkerP}) {
        const TPoint q = p.markers[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(At(q), kYellow);
        EXPECT_EQ(At(q.X - 4, q.Y), kBlack);
        EXPECT_EQ(At(q.X + 4, q.Y), kBlack);
        EXPECT_EQ(At(q.X, q.Y - 4), kBlack);
        EXPECT_EQ(At(q.X, q.Y + 4), kBlack);
        EXPECT_NE(At(q.X, q.Y - 5), kBlack);
        // The letter starts right of and below the point.
        EXPECT_GT(Count(kBlack, q.X + 5, q.Y + 5, q.X + 14, q.Y + 18), 0);
    }
    // The spoke runs from M to P along the horizontal first axis.
    const TPoint m = p.markers[kMarkerM], pp = p.markers[kMarkerP];
    EXPECT_EQ(At(m.X - 10, m.Y), kBlue);
    EXPECT_EQ(At(pp.X + 10, pp.Y), kBlue);
    EXPECT_EQ(At(m.X + 10, m.Y), kFill);
}

TEST_F(PaintPassTest, TracingPointIsDrawnLast) {
    in.text_d = "71";  // P just right of F, so their dots overlap
    Pass();
    const FramePoints p = Points(100, 70, 71);
    const TPoint f = p.markers[kMarkerF], pp = p.markers[kMarkerP];
    ASSERT_EQ(pp.X - f.X, 1);
    EXPECT_EQ(At(pp.X - 4, pp.Y), kBlack);  // P's outline crosses F's yellow inside
    EXPECT_EQ(At(f.X + 4, f.Y), kYellow);   // F's outline lies under P's inside
}

TEST_F(PaintPassTest, TraceCurveFollowsTheStoredPoints) {
    Ticks(120);
    const auto trace = state.Trace();
    ASSERT_EQ(trace.size(), 120u);
    // The points well behind the ellipse's markers are all on the blue curve.
    for (std::size_t i = 0; i < 60; ++i) EXPECT_EQ(At(RoundToPixel(trace[i])), kBlue) << i;
}

TEST_F(PaintPassTest, TogglesChooseWhatIsDrawnButEveryPassAppends) {
    Ticks(120);
    const TPoint early = RoundToPixel(state.Trace()[10]);
    const TPoint m = Points().markers[kMarkerM];

    in.draw_ellipse = false;
    Pass();
    EXPECT_EQ(At(early), kBlue);
    EXPECT_EQ(Count(kYellow, 0, 0, kW, kH) + Count(kFill, 0, 0, kW, kH), 0);

    in.draw_curve = false;
    Pass();
    EXPECT_EQ(NonWhiteAboveGround(), 0);

    in.draw_ellipse = true;
    Pass();
    EXPECT_EQ(At(early), kWhite);
    EXPECT_EQ(At(m), kYellow);
    EXPECT_EQ(state.TraceCount(), 123);
}

TEST_F(PaintPassTest, FullTraceIsDrawnOnceThenRestarts) {
    in = {"25", "25", "10", true, false, false, kW, kH};
    state.StartRoll(10);  // a short store: the trace restarts after 601 points
    Pass();
    const TPoint first = RoundToPixel(state.Trace()[0]);
    Ticks(599);
    EXPECT_EQ(state.TraceCount(), 600);
    Ticks(1);  // the 601st point overflows: drawn in full, then restarted
    EXPECT_EQ(state.TraceCount(), 0);
    EXPECT_EQ(At(first), kBlue);
    Ticks(1);
    EXPECT_EQ(state.TraceCount(), 1);
    EXPECT_EQ(At(first), kWhite);
    EXPECT_EQ(NonWhiteAboveGround(), 0);
}

TEST_F(PaintPassTest, RunOffFrameIsShownInFullAndTheRestartComesNext) {
    in.text_a = in.text_b = "160";
    in.timer_enabled = true;
    Ticks(228);
    EXPECT_EQ(state.TraceCount(), 228);
    const TPoint early = RoundToPixel(state.Trace()[20]);
    Ticks(1);  // the 229th tick leaves the drawing area
    EXPECT_EQ(state.RollParam(), 0.0);
    EXPECT_EQ(state.TraceCount(), 0);
    EXPECT_EQ(At(early), kBlue);  // this frame still shows the whole curve
    Ticks(1);
    EXPECT_EQ(state.RollParam(), 0.025);
    EXPECT_EQ(At(early), kWhite);
    EXPECT_EQ(Points(160, 160).markers[kMarkerM], (TPoint{4, kY0 - 160}));
}

TEST_F(PaintPassTest, NoRunOffWhileTheTimerIsOff) {
    in.text_a = in.text_b = "160";
    Ticks(300);
    EXPECT_GT(Points(160, 160).pose.L, 160 + kW);
    EXPECT_EQ(state.TraceCount(), 300);
    EXPECT_GT(state.RollParam(), 7.0);
}

TEST_F(PaintPassTest, FieldTextsAreClampedAsTheyAreRead) {
    in = {"", "500", "-7x", false, true, false, kW, kH};  // a = 25, b = 160, d = 7
    Pass();
    const FramePoints p = Points(25, 160, 7);
    const TPoint m = p.markers[kMarkerM];
    EXPECT_EQ(m.Y, kY0 - 160);
    EXPECT_GT(Count(kBlack, m.X - 2, m.Y - 160, m.X + 3, m.Y - 159), 0);  // b = 160 above M
    EXPECT_EQ(Count(kBlack, m.X - 30, 0, m.X + 30, m.Y - 161), 0);
    EXPECT_GT(Count(kBlack, m.X - 26, m.Y, m.X - 23, m.Y + 1), 0);  // a = 25 to either side
    EXPECT_GT(Count(kBlack, m.X + 23, m.Y, m.X + 27, m.Y + 1), 0);
    EXPECT_EQ(At(m.X + 20, m.Y), kFill);
    EXPECT_EQ(At(p.markers[kMarkerP]), kYellow);  // d = 7: P's dot over M's
    EXPECT_EQ(p.markers[kMarkerP].X, m.X - 7);
}

TEST_F(PaintPassTest, CircleDrawsItsFocusOverItsCentre) {
    in.text_a = in.text_b = "80";
    Pass();
    const FramePoints p = Points(80, 80);
    EXPECT_EQ(p.markers[kMarkerF], p.markers[kMarkerM]);
    EXPECT_EQ(At(p.markers[kMarkerM]), kYellow);
}

// Sizes no image can have, from absurdly large to empty: the window's pass refuses before it
// touches t, the trace or the stored points, and the next pass at a real size carries on from
// there.
TEST(PaintPassErrorTest, NoImageMeansAnErrorAndNoChange) {
    // The desktop's renderer bound to a session, as the window binds it.
    struct View : SessionView {
        PassSize NextPassSize() const override { return size; }
        void PrepareFrame(const PassSize& next) override { renderer.Prepare(next); }
        void ShowFrame(const FrameRecord& record) override { renderer.Paint(record); }
        PassSize size{kW, kH, 1.0};
        QtFrameRenderer renderer;
    } view;
    Session session({160, 160, 50});
    session.SetView(&view);
    session.Create(kW);
    session.SetRunning(true, 0);  // a run-off would change t and the trace
    for (int i = 0; i < 228; ++i) session.Tick();  // one tick short of running off
    const RollState& state = session.Roll();
    const double t = state.RollParam();
    const std::vector<TracePoint> stored(state.TracePoints().begin(), state.TracePoints().end());
    const TracePoint* const storage = state.TracePoints().data();

    const QSize no_image[] = {{1 << 20, 1 << 20},
                              {46341, 46341},
                              {INT_MAX, INT_MAX},
                              {INT_MAX, 1},
                              {1, INT_MAX},
                              {0, kH},
                              {kW, 0},
                              {-1, kH},
                              {INT_MIN, INT_MIN}};
    for (const QSize size : no_image) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        view.size = {size.width(), size.height(), 1.0};
        EXPECT_THROW(session.Repaint(), FrameError);
        EXPECT_EQ(state.TraceCount(), 228);
        EXPECT_EQ(state.RollParam(), t);
        EXPECT_EQ(state.TracePoints().data(), storage);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), state.TracePoints().begin(),
                               state.TracePoints().end()));
    }

    view.size = {kW, kH, 1.0};
    session.Repaint();
    EXPECT_EQ(view.renderer.Frame().size(), QSize(kW, kH));
    EXPECT_EQ(state.TraceCount(), 229);
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 228, state.Trace().begin()));
    EXPECT_EQ(state.Trace().back(), ComputeFramePoints(160, 160, 50, t, kH).tracer);
}

}  // namespace
}  // namespace kurvolant
