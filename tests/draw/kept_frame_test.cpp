// The core's pass without Qt, as the aarch64 and WebAssembly builds run it: the kept frame is the
// fresh frame pixel for pixel, and a pass changes no pixel outside its damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "draw/canvas.h"
#include "draw/paint_pass.h"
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
            RollState fresh_state = state;
            const PixelImage before = renderer.Frame().Copy();
            renderer.Paint(state, in);
            const PixelImage fresh = PaintFrame(fresh_state, in, letters);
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
    renderer.Paint(state, in);
    state.TickRoll();
    const PixelImage handed = renderer.DetachFrame();
    const PixelImage copy = handed.Copy();
    RollState fresh_state = state;
    renderer.Paint(state, in);
    EXPECT_TRUE(SamePixels(handed, copy));
    EXPECT_TRUE(SamePixels(renderer.Frame(), PaintFrame(fresh_state, in, letters)));
    EXPECT_NE(renderer.Damage(), (Rect{0, 0, 400, 200}));  // it continued the last pass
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
