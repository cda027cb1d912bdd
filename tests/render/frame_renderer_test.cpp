// The kept frame of a window's pass after pass: whatever happens between passes, every frame is
// pixel for pixel the complete frame a fresh pass draws, and the state goes the same way.

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "render/qt_frame.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

bool SameImage(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() ||
        a.devicePixelRatio() != b.devicePixelRatio())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    }
    return true;
}


// A long run of what a window sees: ticks with run-offs (a = b = 160 rolls off in about 230
// ticks), ticks with wraps (a store of 601 points) at a ratio of 1.5, then ticks mixed with
// resets, field changes, toggles, repaints, the timer stopped and started, and changes of size
// and device pixel ratio. A pass without pixels leaves the state as the painting pass does.
TEST(FrameRendererTest, EveryFrameIsTheFullPassPixelForPixel) {
    std::mt19937 random(20261215);
    const std::array<const char*, 6> texts{"160", "100", "70", "25", "", "-7x"};
    const std::array<double, 5> scales{1.0, 2.0, 1.5, 0.359375, 0.25};
    std::string a = "160", b = "160", d = "50";
    PassInputs in{"", "", "", true, true, true, 1006, 497, 1.0};

    RollState state;
    state.StartRoll(10);
    QtFrameRenderer renderer;
    int passes = 0, partial = 0, wraps = 0, runoffs = 0;
    for (int step = 0; step < 3600; ++step) {
        int event = 0;      // a tick
        if (step == 700) {  // small circles stay in sight for the 1,300 ticks of two wraps
            in.timer_enabled = false;
            in.scale = 1.5;
            in.height = 300;
            a = b = "25";
            event = 940;
        } else if (step >= 2000) {
            event = static_cast<int>(random() % 1000);
        }
        if (event < 900) {
            state.TickRoll();
        } else if (event < 915) {
            in.draw_curve = !in.draw_curve;
        } else if (event < 930) {
            in.draw_ellipse = !in.draw_ellipse;
        } else if (event < 950) {
            if (step >= 2000) {
                std::string& field = random() % 3 == 0 ? a : random() % 2 == 0 ? b : d;
                field = texts[random() % texts.size()];
            }
            state.ClearTrace();
        } else if (event < 960) {
            state.ResetRoll();
        } else if (event < 970) {
            in.timer_enabled = !in.timer_enabled;
            continue;  // no pass of its own
        } else if (event < 975) {
            in.width = random() % 2 == 0 ? 1006 : 500;
            in.height = random() % 2 == 0 ? 497 : 300;
        } else if (event < 985) {
            in.scale = scales[random() % scales.size()];
        }  // else: a repaint, nothing changes before the pass
        in.text_a = a;
        in.text_b = b;
        in.text_d = d;

        const double t = state.RollParam();
        const int count = state.TraceCount();
        const FrameRecord record = Step(state, in);
        const QImage fresh = PaintFrameImage(record);
        renderer.Paint(record);
        ++passes;
        partial += renderer.Damage() != QRect(QPoint(0, 0), renderer.Frame().size());
        wraps += count > 0 && state.TraceCount() == 0 && state.RollParam() == t;
        runoffs += state.RollParam() == 0.0 && t != 0.0;
        ASSERT_TRUE(SameImage(renderer.Frame(), fresh))
            << "step " << step << ", event " << event << ", scale " << in.scale;
    }
    // The sequence really went through the cases it is meant to cover.
    EXPECT_GT(partial, passes / 2);
    EXPECT_GE(wraps, 2);
    EXPECT_GE(runoffs, 2);
}

// A frame handed out and kept (a saved picture, a frame still on its way to the screen) is not
// changed by the passes after it.
TEST(FrameRendererTest, AFrameHandedOutStaysAsItWas) {
    RollState state;
    state.StartRoll(1006);
    QtFrameRenderer renderer;
    const PassInputs in{"100", "70", "50", true, true, false, 1006, 497};
    renderer.Paint(Step(state, in));
    const QImage kept = renderer.Frame();
    const QImage copy = kept.copy();
    for (int i = 0; i < 5; ++i) {
        state.TickRoll();
        renderer.Paint(Step(state, in));
    }
    EXPECT_TRUE(SameImage(kept, copy));
    EXPECT_FALSE(SameImage(renderer.Frame(), copy));
}

// A frame that cannot be had changes nothing: the kept frame stays, and the next record goes on
// in it as if nothing had been tried.
TEST(FrameRendererTest, AFrameThatCannotBeHadChangesNothing) {
    RollState state;
    state.StartRoll(1006);
    QtFrameRenderer renderer;
    PassInputs in{"100", "70", "50", true, true, false, 1006, 497};
    for (int i = 0; i < 20; ++i) {
        state.TickRoll();
        renderer.Paint(Step(state, in));
    }
    const QImage before = renderer.Frame().copy();
    for (const double scale : {0.0, -1.0, 1e9}) {
        EXPECT_THROW(renderer.Prepare({1006, 497, scale}), FrameError);
        EXPECT_TRUE(SameImage(renderer.Frame(), before));
        RollState elsewhere = state;
        FrameRecord record = Step(elsewhere, in);
        record.size.scale = scale;
        EXPECT_THROW(renderer.Paint(record), FrameError);
        EXPECT_TRUE(SameImage(renderer.Frame(), before));
    }
    state.TickRoll();
    const FrameRecord record = Step(state, in);
    renderer.Paint(record);
    EXPECT_TRUE(SameImage(renderer.Frame(), PaintFrameImage(record)));
    EXPECT_NE(renderer.Damage(), QRect(0, 0, 1006, 497));
}

}  // namespace
}  // namespace kurvolant
