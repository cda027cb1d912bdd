// The drawing pass at device pixel ratios other than 1: a frame drawn at device resolution, not
// the designed frame blown up or shrunk, with the same geometry, state, colours and hatch.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <climits>
#include <set>
#include <string>

#include "geometry/roll_pose.h"
#include "render/qt_frame.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

constexpr int kW = 1006;
constexpr int kH = 497;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kFill = 0xFFFFFFD0;
constexpr QRgb kHatch = 0xFF8080FF;

struct Scale {
    double s;
    int width, height;  // device pixels: ceil(1006 s), ceil(497 s)
    int ground_row;     // the contact row 417, at device resolution
    int pen;            // 1-pixel strokes
    int ground_line;    // rows of the 2-pixel ground line
    int period, line;   // hatch
};

// Worked out by hand from the rules in draw/paint_pass.h and draw/canvas.h: below 1 pens stay 1
// pixel wide and the hatch 4 pixels apart.
constexpr std::array<Scale, 7> kScales{{
    {0.25, 252, 125, 104, 1, 1, 4, 1},      // 251.5 x 124.25; 104.25
    {0.359375, 362, 179, 150, 1, 1, 4, 1},  // 361.53 x 178.61; 149.86; hatch 2.875 -> 4
    {0.5, 503, 249, 209, 1, 1, 4, 1},       // 208.5, rounded half up
    {1.25, 1258, 622, 521, 1, 3, 10, 1},    // 417 * 1.25 = 521.25
    {1.5, 1509, 746, 626, 2, 3, 12, 2},     // 625.5, rounded half up
    {2.0, 2012, 994, 834, 2, 4, 16, 2},
    {3.0, 3018, 1491, 1251, 3, 6, 24, 3},
}};

class ScaledPassTest : public testing::TestWithParam<Scale> {
protected:
    // A roll of n ticks at 1x; the trace is then n + 1 points long after the scaled pass.
    void Roll(int n) {
        state.StartRoll(kW);
        PassInputs one = in;
        one.scale = 1.0;
        PaintFrameImage(Step(state, one));
        for (int i = 0; i < n; ++i) {
            state.TickRoll();
            PaintFrameImage(Step(state, one));
        }
        state.TickRoll();
    }

    QImage Pass() {
        in.scale = GetParam().s;
        frame = PaintFrameImage(Step(state, in));
        return frame;
    }

    void TearDown() override {
        if (HasFailure() && !frame.isNull()) {
            const std::string path = std::string(KURVOLANT_TEST_IMAGE_DIR) + "/scaled_" +
                                     std::to_string(GetParam().s) + ".png";
            frame.save(QString::fromStdString(path));
            std::printf("frame written to %s\n", path.c_str());
        }
    }

    QRgb At(int x, int y) const { return frame.pixel(x, y); }

    RollState state;
    PassInputs in{"100", "70", "50", true, true, false, kW, kH};
    QImage frame;
};

TEST_P(ScaledPassTest, DeviceSizeRatioAndTheSameStateAsAt1x) {
    const Scale& c = GetParam();
    Roll(80);
    RollState at_1x = state;
    PassInputs one = in;
    one.scale = 1.0;
    PaintFrameImage(Step(at_1x, one));
    Pass();
    EXPECT_EQ(frame.size(), QSize(c.width, c.height));
    EXPECT_EQ(frame.devicePixelRatio(), c.s);
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
    EXPECT_EQ(state.RollParam(), at_1x.RollParam());
    ASSERT_EQ(state.TraceCount(), at_1x.TraceCount());
    for (int i = 0; i < state.TraceCount(); ++i) EXPECT_EQ(state.Trace()[i], at_1x.Trace()[i]);
}

// The ground line has its scaled thickness, the outline touches its top row near the contact
// point and nothing black reaches below the outline's lowest stroke; at several poses.
TEST_P(ScaledPassTest, TheEllipseRestsOnTheGroundRow) {
    const Scale& c = GetParam();
    for (int ticks : {0, 37, 120, 250}) {
        SCOPED_TRACE(ticks);
        Roll(ticks);
        const double L = ComputeRollPose(100, 70, state.RollParam(), kH).L;
        Pass();
        for (int x : {0, c.width / 2, c.width - 1}) {
            EXPECT_NE(At(x, c.ground_row - 1), kBlue) << x;
            for (int y = c.ground_row; y < c.ground_row + c.ground_line; ++y) {
                EXPECT_TRUE(At(x, y) == kBlue || At(x, y) == kBlack) << x << "," << y;
            }
            EXPECT_NE(At(x, c.ground_row + c.ground_line), kBlue) << x;
        }
        const int contact = static_cast<int>(L * c.s);
        int on_ground = 0;
        for (int x = contact - 20; x <= contact + 20; ++x)
            on_ground += At(x, c.ground_row) == kBlack;
        EXPECT_GT(on_ground, 0);
        int below = 0;
        for (int y = c.ground_row + c.pen; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) below += At(x, y) == kBlack || At(x, y) == kFill;
        EXPECT_EQ(below, 0);
        if (HasFailure()) return;
    }
}

// Below the ground line only the hatch over white, anchored at the image's corner; in the whole
// frame only the six colours of the design, each of them present (no blending, no grey).
TEST_P(ScaledPassTest, HatchPhaseAndColoursAreKept) {
    const Scale& c = GetParam();
    Roll(120);
    Pass();
    int wrong = 0;
    for (int y = c.ground_row + c.ground_line; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const bool hatch = ((x - y) % c.period + c.period) % c.period < c.line;
            wrong += At(x, y) != (hatch ? kHatch : kWhite);
        }
    }
    EXPECT_EQ(wrong, 0);
    std::set<QRgb> colours;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) colours.insert(At(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{kWhite, kBlue, kBlack, kYellow, kFill, kHatch}));
}

// A frame blown up from 1x repeats each logical pixel over a block of device pixels. At whole
// scales the outline (black) and the trace (blue) cross block borders; at every scale their
// steep parts are a full stroke wide on every row, where a blown-up 1-pixel line is 1 or 2.
TEST_P(ScaledPassTest, OutlineAndTraceAreDrawnAtDeviceResolution) {
    const Scale& c = GetParam();
    Roll(120);
    Pass();
    const int sky = c.ground_row - 1;
    if (c.s == static_cast<int>(c.s)) {
        const int n = static_cast<int>(c.s);
        int mixed_black = 0, mixed_blue = 0;
        for (int by = 0; by + n <= sky; by += n) {
            for (int bx = 0; bx + n <= c.width; bx += n) {
                const QRgb first = At(bx, by);
                bool uniform = true;
                for (int y = by; y < by + n && uniform; ++y)
                    for (int x = bx; x < bx + n && uniform; ++x) uniform = At(x, y) == first;
                if (uniform) continue;
                bool black = false, blue = false;
                for (int y = by; y < by + n; ++y) {
                    for (int x = bx; x < bx + n; ++x) {
                        black |= At(x, y) == kBlack;
                        blue |= At(x, y) == kBlue;
                    }
                }
                mixed_black += black;
                mixed_blue += blue;
            }
        }
        EXPECT_GT(mixed_black, 50);
        EXPECT_GT(mixed_blue, 50);
    }
    // The left flank of the ellipse around its centre's height, near the start pose: steep.
    Roll(0);
    Pass();
    const FramePoints p = ComputeFramePoints(100, 70, 50, state.RollParam(), kH);
    int left = INT_MAX, top = INT_MAX, bottom = 0;
    for (const TracePoint& v : p.outline_exact) {
        left = std::min(left, static_cast<int>(v.X * c.s));
        top = std::min(top, static_cast<int>(v.Y * c.s));
        bottom = std::max(bottom, static_cast<int>(v.Y * c.s));
    }
    const int mid = (top + bottom) / 2, reach = (bottom - top) / 8;
    for (int y = mid - reach; y <= mid + reach; ++y) {
        int x = std::max(0, left - 3 * c.pen);
        while (x < c.width && At(x, y) != kBlack) ++x;
        int run = 0;
        while (x < c.width && At(x, y) == kBlack) ++x, ++run;
        EXPECT_GE(run, c.pen) << "row " << y;
        EXPECT_LE(run, c.pen + 2) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPassTest, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<Scale>& info) {
                             return "x" + std::to_string(static_cast<int>(info.param.s * 100));
                         });

}  // namespace
}  // namespace kurvolant
