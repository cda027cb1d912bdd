// The core's pass without Qt, as the aarch64 and WebAssembly builds run it: the kept frame is the
// fresh frame pixel for pixel, and a pass changes no pixel outside its damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/paint_pass.h"
#include "tests/support/pass_inputs.h"
#include "tests/draw/stub_letters.h"

namespace kurvolant {
namespace {

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           a.DevicePixelRatio() == b.DevicePixelRatio() &&
           std::equal(a.Bits(), a.Bits() + std::size_t(a.Stride()) * a.Height(), b.Bits());
}

// Pixels that differ between a and b (same size) outside r.
int ChangedOutside(const PixelImage& a, const PixelImage& b, const Rect& r) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += !r.Contains(x, y) && a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(KeptFrameTest, EveryPassIsTheFreshFrameAndStaysInsideItsDamage) {
    for (const double scale : {1.0, 1.5, 0.25, 0.359375, 0.5}) {
        SCOPED_TRACE(scale);
        StubLetters letters;
        RollState state;
        state.StartRoll(400);
        FrameRenderer renderer(letters);
        PassInputs in{"60", "35", "50", true, true, false, 400, 200, scale};
        int partial = 0;
        for (int pass = 0; pass < 160; ++pass) {
            if (pass == 100) in.text_d = "20";  // a change of the inputs: a whole frame
            const PixelImage before = renderer.Frame().Copy();
            const FrameRecord record = Step(state, in);
            renderer.Paint(record);
            const PixelImage fresh = PaintFrame(record, letters);
            ASSERT_TRUE(SamePixels(renderer.Frame(), fresh)) << "pass " << pass;
            const Rect damage = renderer.Damage();
            if (!before.IsNull() && before.Width() == fresh.Width()) {
                ASSERT_EQ(ChangedOutside(before, renderer.Frame(), damage), 0) << "pass " << pass;
            }
            partial += damage != Rect{0, 0, fresh.Width(), fresh.Height()};
            state.TickRoll();
            in.timer_enabled = true;
        }
        EXPECT_GT(partial, 140);  // all but the first pass and the change of d
    }
}

TEST(KeptFrameTest, DetachedFrameKeepsItsPixelsAndTheRendererGoesOn) {
    StubLetters letters;
    RollState state;
    state.StartRoll(400);
    FrameRenderer renderer(letters);
    PassInputs in{"60", "35", "50", true, true, true, 400, 200};
    renderer.Paint(Step(state, in));
    state.TickRoll();
    const PixelImage handed = renderer.DetachFrame();
    const PixelImage copy = handed.Copy();
    const FrameRecord record = Step(state, in);
    renderer.Paint(record);
    EXPECT_TRUE(SamePixels(handed, copy));
    EXPECT_TRUE(SamePixels(renderer.Frame(), PaintFrame(record, letters)));
    EXPECT_NE(renderer.Damage(), (Rect{0, 0, 400, 200}));  // it continued the last pass
}

// Records noted without paint (the ticks of a wake-up before the last) leave the frame as it was,
// and the next painted record shows what painting every record would have shown.
TEST(KeptFrameTest, RecordsWithoutPaintLeaveTheSameFrames) {
    struct Roll {
        const char* a;
        const char* b;
        const char* d;
        bool curve, ellipse, timer;
        double scale;
        int width, height;
        int start_width;  // sizes the trace store: a small one wraps within the roll
        int passes;
        int change_at;  // from this pass on d is "5": a whole frame; -1 never
    };
    const Roll rolls[] = {
        {"60", "35", "50", true, true, true, 1.0, 160, 120, 160, 260, -1},    // run-off
        {"30", "50", "70", true, false, true, 1.5, 160, 120, 160, 260, 120},  // run-off
        {"50", "50", "30", false, true, true, 1.5, 200, 120, 200, 240, 90},   // run-off
        {"30", "25", "25", true, true, false, 1.0, 400, 100, 10, 640, -1},    // wrap
        {"25", "30", "10", true, false, false, 1.5, 300, 100, 10, 640, 300},  // wrap
    };
    int seed = 0;
    for (const Roll& r : rolls) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b << " " << r.d << " scale " << r.scale);
        std::mt19937 skips(++seed);
        StubLetters letters;
        RollState state;
        state.StartRoll(r.start_width);
        FrameRenderer renderer(letters), painted(letters);
        PassInputs in{r.a, r.b, r.d, r.curve, r.ellipse, r.timer, r.width, r.height, r.scale};
        int restarts = 0, painted_after_skip = 0, partial_after_skip = 0;
        bool skipped = false;
        for (int pass = 0; pass < r.passes; ++pass) {
            if (pass == r.change_at) in.text_d = "5";
            const bool paint = pass == 0 || skips() % 2;
            const std::int32_t count_before = state.TraceCount();
            const PixelImage before = renderer.Frame().Copy();
            const FrameRecord record = Step(state, in);
            renderer.Paint(record, paint);
            painted.Paint(record);
            restarts += state.TraceCount() < count_before;
            if (!paint) {
                ASSERT_TRUE(SamePixels(renderer.Frame(), before)) << "pass " << pass;
                ASSERT_EQ(renderer.Damage(), Rect{}) << "pass " << pass;
                skipped = true;
            } else {
                const PixelImage fresh = PaintFrame(record, letters);
                ASSERT_TRUE(SamePixels(renderer.Frame(), fresh)) << "pass " << pass;
                ASSERT_TRUE(SamePixels(painted.Frame(), fresh)) << "pass " << pass;
                const Rect whole{0, 0, fresh.Width(), fresh.Height()};
                if (!before.IsNull()) {
                    ASSERT_EQ(ChangedOutside(before, fresh, renderer.Damage()), 0)
                        << "pass " << pass;
                }
                painted_after_skip += skipped;
                partial_after_skip += skipped && renderer.Damage() != whole;
                skipped = false;
            }
            state.TickRoll();
        }
        EXPECT_GT(restarts, 0) << "the roll neither wrapped nor ran off";
        // Most painted passes after skipped ones repaint less than the whole frame.
        EXPECT_GT(2 * partial_after_skip, painted_after_skip);
    }
}

// Letters of a text follow each other by their advances, each mask where Letters puts it.
TEST(CanvasTextTest, LettersFollowByTheirAdvances) {
    StubLetters letters;
    PixelImage image = NewFrameImage(40, 20);
    Canvas canvas(image, 2.0, letters);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.TextOut(3, 2, "MF");
    EXPECT_EQ(canvas.FontPixels(), 22);
    const GlyphMask& m = letters.Get('M', 22);
    const std::uint32_t black = ToRgb32(clBlack);
    for (const int x0 : {3, 3 + m.advance}) {
        EXPECT_EQ(image.Pixel(x0 - 1, 2 + 1), black);  // reaching out of the cell
        EXPECT_EQ(image.Pixel(x0, 2 + 5), black);
        EXPECT_EQ(image.Pixel(x0 + 1, 2 + 5), ToRgb32(clWhite));
    }
    EXPECT_EQ(letters.Made(), 2);
}

}  // namespace
}  // namespace kurvolant
