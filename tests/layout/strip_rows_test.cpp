#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "layout/strip_plan.h"

namespace kurvolant {
namespace {

// About what the texts need in the strip's 13-pixel font.
constexpr StripNeeds kNeeds{{80, 81, 88}, 130, {80, 97}};

std::vector<StripBox> Controls(const StripPlan& p, const StripNeeds& needs) {
    std::vector<StripBox> r;
    for (std::size_t i = 0; i < 3; ++i) {
        r.push_back({p.labels[i].x, p.labels[i].y, needs.labels[i], p.labels[i].height});
        r.push_back(p.edits[i]);
        r.push_back(p.updowns[i]);
    }
    r.push_back(p.check_box1);
    r.push_back(p.check_box3);
    r.push_back(p.buttons[0]);
    r.push_back(p.buttons[1]);
    return r;
}

bool Overlap(const StripBox& a, const StripBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Every width from the narrowest up, both pointers: every control inside the strip, none over
// another, each as wide as its text; touch targets at least 44 square.
TEST(StripRows, EveryControlInsideApartAndLargeEnough) {
    for (const Pointer pointer : {Pointer::kFine, Pointer::kCoarse}) {
        for (int width = NarrowestStripWidth(kNeeds, pointer); width <= 1400; ++width) {
            SCOPED_TRACE(testing::Message()
                         << "coarse " << (pointer == Pointer::kCoarse) << " width " << width);
            const StripPlan p = PlanStrip(width, kNeeds, pointer);
            const std::vector<StripBox> c = Controls(p, kNeeds);
            for (std::size_t i = 0; i < c.size(); ++i) {
                EXPECT_GE(c[i].x, 4) << i;
                EXPECT_LE(c[i].x + c[i].width, width - 4) << i;
                EXPECT_GE(c[i].y, 0) << i;
                EXPECT_LE(c[i].y + c[i].height, p.height) << i;
                for (std::size_t j = i + 1; j < c.size(); ++j)
                    EXPECT_FALSE(Overlap(c[i], c[j])) << i << " and " << j;
            }
            EXPECT_GE(p.check_box1.width, kNeeds.check_box);
            EXPECT_GE(p.buttons[1].width, kNeeds.buttons[1]);
            if (pointer == Pointer::kCoarse) {
                for (std::size_t i = 3; i < c.size(); ++i) {
                    if (i % 3 == 0 && i < 9) continue;  // labels name their fields
                    EXPECT_GE(c[i].height, kTouchTarget) << i;
                    EXPECT_GE(c[i].width, kTouchTarget) << i;
                }
            }
        }
    }
}

// The designed band holds down to its least width; below, rows; fewer rows as the strip widens.
TEST(StripRows, RowsOnlyBelowTheBandAndFewerWhenWider) {
    const int least = MinimumStripWidth(kNeeds);
    EXPECT_EQ(PlanStrip(least, kNeeds).rows, 1);
    EXPECT_EQ(PlanStrip(least, kNeeds).height, kStripHeight);
    EXPECT_GT(PlanStrip(least - 1, kNeeds).rows, 1);
    for (const Pointer pointer : {Pointer::kFine, Pointer::kCoarse}) {
        int rows = 100;
        for (int width = NarrowestStripWidth(kNeeds, pointer); width < least; ++width) {
            const StripPlan p = PlanStrip(width, kNeeds, pointer);
            EXPECT_LE(p.rows, rows) << width;
            rows = p.rows;
        }
    }
    // A phone held upright: one group a row for touch; in the designed font two fields share one.
    EXPECT_EQ(PlanStrip(360, kNeeds, Pointer::kCoarse).rows, 5);
    EXPECT_EQ(PlanStrip(360, kNeeds, Pointer::kCoarse).edits[1].y,
              PlanStrip(360, kNeeds, Pointer::kCoarse).edits[0].y + kTouchTarget + 8);
    EXPECT_EQ(PlanStrip(390, kNeeds).edits[0].y, PlanStrip(390, kNeeds).edits[1].y);
}

// Pairs stay together in one row while a row can hold them, and split only when it cannot.
TEST(StripRows, PairsSplitOnlyWhenARowCannotHoldThem) {
    const StripPlan wide = PlanStrip(400, kNeeds);
    EXPECT_EQ(wide.check_box1.y, wide.check_box3.y);
    EXPECT_EQ(wide.buttons[0].y, wide.buttons[1].y);
    const StripNeeds long_texts{{80, 81, 88}, 200, {150, 160}};
    const int narrow = NarrowestStripWidth(long_texts);
    const StripPlan p = PlanStrip(narrow, long_texts);
    EXPECT_LT(p.check_box1.y, p.check_box3.y);
    EXPECT_LT(p.buttons[0].y, p.buttons[1].y);
    EXPECT_EQ(p.buttons[0].width, 160);
}

// Texts wider than their designed room (user text spacing: about 20 % wider): PlanStrip keeps the
// band, a label over its field; the page's plan flows them into rows, every control as wide as its
// text and apart, at every width from the narrowest up. Texts that fit: the same plan as PlanStrip.
TEST(StripRows, WholeTextsLeaveTheBandOnlyWhenItCannotHoldThem) {
    const StripNeeds spaced{{99, 100, 107}, 150, {109, 131}};
    EXPECT_FALSE(BandHoldsTexts(spaced));
    EXPECT_TRUE(Overlap(Controls(PlanStrip(kStripDesignWidth, spaced), spaced)[6],
                        PlanStrip(kStripDesignWidth, spaced).edits[2]));
    for (const Pointer pointer : {Pointer::kFine, Pointer::kCoarse}) {
        for (int width = NarrowestStripWidth(spaced, pointer); width <= 1400; ++width) {
            SCOPED_TRACE(testing::Message()
                         << "coarse " << (pointer == Pointer::kCoarse) << " width " << width);
            const StripPlan p = PlanStripWholeTexts(width, spaced, pointer);
            const std::vector<StripBox> c = Controls(p, spaced);
            for (std::size_t i = 0; i < c.size(); ++i) {
                EXPECT_LE(c[i].x + c[i].width, width - 4) << i;
                for (std::size_t j = i + 1; j < c.size(); ++j)
                    EXPECT_FALSE(Overlap(c[i], c[j])) << i << " and " << j;
            }
            EXPECT_GE(std::min(p.check_box1.width, p.check_box3.width), spaced.check_box);
            EXPECT_GE(std::min(p.buttons[0].width, p.buttons[1].width), spaced.buttons[1]);
        }
    }
    // The page's texts in its font; the desktop's second check box is a pixel short of its text.
    const StripNeeds page{{80, 81, 88}, 123, {94, 113}};
    EXPECT_TRUE(BandHoldsTexts(page));
    EXPECT_FALSE(BandHoldsTexts(kNeeds));
    for (const Pointer pointer : {Pointer::kFine, Pointer::kCoarse}) {
        for (const int width : {320, 700, 900, kStripDesignWidth, 1400}) {
            const std::vector<StripBox> a = Controls(PlanStrip(width, page, pointer), page);
            const std::vector<StripBox> b =
                Controls(PlanStripWholeTexts(width, page, pointer), page);
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y && a[i].width == b[i].width &&
                            a[i].height == b[i].height)
                    << width << " " << i;
        }
    }
}

}  // namespace
}  // namespace kurvolant
