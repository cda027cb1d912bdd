#include "window/strip_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << p.x() << "," << p.y();
}
QT_END_NAMESPACE

namespace kurvolant {
namespace {

// About what the texts need in the strip's 13-pixel font.
constexpr StripNeeds kNeeds{{80, 81, 88}, 130, {80, 97}};

bool Stacked(const StripLayout& l) {
    return l.buttons[1].top() > l.buttons[0].bottom();
}

// The controls from left to right, each label as wide as its text; a column of two as one.
std::vector<QRect> InOrder(const StripLayout& l, const StripNeeds& needs) {
    std::vector<QRect> r;
    for (std::size_t i = 0; i < 3; ++i) {
        r.push_back({l.labels[i], QSize(needs.labels[i], 16)});
        r.push_back(l.edits[i]);
        r.push_back(l.updowns[i]);
    }
    r.push_back(l.check_box1.united(l.check_box3));
    if (Stacked(l)) {
        r.push_back(l.buttons[0].united(l.buttons[1]));
    } else {
        r.push_back(l.buttons[0]);
        r.push_back(l.buttons[1]);
    }
    return r;
}

// Another language keeps the designed band while its texts need no more than the German ones
// (kNeeds: the check box a pixel beyond its designed room) or than the design gives; a text
// beyond both sends the strip into rows, where every text is whole.
TEST(StripLayout, TextsBeyondTheirGermanAndTheDesignFlowIntoRows) {
    struct Case {
        const char* what;
        StripNeeds needs;
        bool band;
    };
    const Case cases[] = {
        {"the German texts", kNeeds, true},
        {"shorter texts", {{60, 60, 50}, 100, {40, 50}}, true},
        {"a label longer than its German, within the design", {{90, 81, 88}, 130, {80, 97}}, true},
        {"a label beyond the design", {{95, 81, 88}, 130, {80, 97}}, false},
        {"a check box beyond the design and its German", {{80, 81, 88}, 131, {80, 97}}, false},
        {"a button beyond the design", {{80, 81, 88}, 130, {80, 114}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StripLayout l = LayOutStrip(kStripDesignWidth, c.needs, kNeeds);
        const StripLayout designed = LayOutStrip(kStripDesignWidth, kNeeds);
        EXPECT_EQ(l.height == kStripHeight, c.band);
        if (c.band) {
            EXPECT_EQ(l.edits, designed.edits);
            EXPECT_EQ(l.buttons, designed.buttons);
        } else {
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_LE(l.labels[i].x() + c.needs.labels[i], l.edits[i].left());
            EXPECT_GE(l.check_box1.width(), c.needs.check_box);
            EXPECT_GE(l.buttons[1].width(), c.needs.buttons[1]);
        }
    }
}

TEST(StripLayout, DesignWidthAndWiderGiveTheDesignedPositions) {
    for (int width : {kStripDesignWidth, 1280}) {
        SCOPED_TRACE(width);
        const StripLayout l = LayOutStrip(width, kNeeds);
        EXPECT_EQ(l.labels[0], QPoint(16, 20));
        EXPECT_EQ(l.labels[1], QPoint(200, 20));
        EXPECT_EQ(l.labels[2], QPoint(384, 20));
        EXPECT_EQ(l.edits[0], QRect(112, 16, 49, 24));
        EXPECT_EQ(l.updowns[0], QRect(161, 16, 16, 24));
        EXPECT_EQ(l.edits[1], QRect(296, 16, 49, 24));
        EXPECT_EQ(l.updowns[1], QRect(345, 16, 16, 24));
        EXPECT_EQ(l.edits[2], QRect(480, 16, 49, 24));
        EXPECT_EQ(l.updowns[2], QRect(529, 16, 16, 24));
        EXPECT_EQ(l.check_box1, QRect(576, 10, 137, 17));
        EXPECT_EQ(l.check_box3, QRect(576, 29, 129, 17));
        EXPECT_EQ(l.buttons[0], QRect(720, 16, 113, 25));
        EXPECT_EQ(l.buttons[1], QRect(848, 16, 113, 25));
    }
}

// Every narrower strip down to the least: everything inside, in order, apart, rows unchanged,
// every control at least as wide as its text.
TEST(StripLayout, NarrowStripsKeepEveryControlInsideAndApart) {
    const int least = MinimumStripWidth(kNeeds);
    ASSERT_LT(least, 790);  // what an 800-pixel screen leaves inside a frame
    for (int width = kStripDesignWidth - 1; width >= least; --width) {
        SCOPED_TRACE(width);
        const StripLayout l = LayOutStrip(width, kNeeds);
        const std::vector<QRect> r = InOrder(l, kNeeds);
        EXPECT_GE(r.front().left(), 4);
        EXPECT_LE(r.back().right(), width - 1 - 4);
        for (std::size_t i = 1; i < r.size(); ++i)
            EXPECT_LT(r[i - 1].right(), r[i].left()) << "control " << i;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(l.edits[i].size(), QSize(49, 24));
            EXPECT_EQ(l.updowns[i], QRect(l.edits[i].right() + 1, 16, 16, 24));
            EXPECT_EQ(l.labels[i].y(), 20);
        }
        EXPECT_GE(l.check_box1.width(), kNeeds.check_box);
        EXPECT_GE(l.check_box3.width(), kNeeds.check_box);
        EXPECT_EQ(l.check_box1.top(), 10);
        EXPECT_EQ(l.check_box3.top(), 29);
        EXPECT_EQ(l.check_box1.left(), l.check_box3.left());
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_GE(l.buttons[i].width(), kNeeds.buttons[i]);
            EXPECT_EQ(l.buttons[i].height(), 25);
            EXPECT_GE(l.buttons[i].top(), 4);
            EXPECT_LE(l.buttons[i].bottom(), kStripHeight - 1 - 4);
        }
        if (Stacked(l)) {
            EXPECT_EQ(l.buttons[0].left(), l.buttons[1].left());
        } else {
            EXPECT_EQ(l.buttons[0].top(), 16);
            EXPECT_EQ(l.buttons[1].top(), 16);
        }
    }
}

// The gaps give way before any control does, and the least width is used up exactly.
TEST(StripLayout, GapsShrinkFirstAndTheLeastWidthIsExact) {
    const StripLayout gaps_only = LayOutStrip(kStripDesignWidth - 100, kNeeds);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(gaps_only.edits[i].left() - gaps_only.labels[i].x(), 96);
    EXPECT_EQ(gaps_only.check_box1.width(), 137);
    EXPECT_EQ(gaps_only.check_box3.width(), kNeeds.check_box);  // 129 is a pixel short of it
    EXPECT_EQ(gaps_only.buttons[0].width(), 113);
    EXPECT_EQ(gaps_only.buttons[1].width(), 113);

    const int least = MinimumStripWidth(kNeeds);
    const StripLayout tight = LayOutStrip(least, kNeeds);
    EXPECT_EQ(tight.labels[0].x(), 6);
    EXPECT_EQ(tight.buttons[0].right(), least - 1 - 6);
    EXPECT_EQ(tight.buttons[0].width(), kNeeds.buttons[1]);  // the wider text of the two
    EXPECT_EQ(tight.check_box1.width(), kNeeds.check_box);
}

// The buttons stay side by side for as long as they fit so, and only then stack.
TEST(StripLayout, ButtonsStackOnlyWhenOneRowCannotHoldThem) {
    int first_stacked = 0;
    for (int width = kStripDesignWidth; width >= MinimumStripWidth(kNeeds); --width) {
        if (Stacked(LayOutStrip(width, kNeeds))) {
            first_stacked = width;
            break;
        }
    }
    ASSERT_GT(first_stacked, 0);
    // One pixel wider: one row with every control at its least width and every gap at 6.
    const StripLayout row = LayOutStrip(first_stacked + 1, kNeeds);
    EXPECT_FALSE(Stacked(row));
    EXPECT_EQ(row.buttons[1].right(), first_stacked - 6);
    EXPECT_EQ(row.buttons[0].width(), kNeeds.buttons[0]);
    EXPECT_EQ(row.buttons[1].left() - row.buttons[0].right() - 1, 6);
    for (int width = first_stacked; width >= MinimumStripWidth(kNeeds); --width)
        EXPECT_TRUE(Stacked(LayOutStrip(width, kNeeds))) << width;
}

// Texts wider than the designed room: the least width grows, the design width stays as it was.
TEST(StripLayout, WideTextsRaiseTheLeastWidthOnly) {
    const StripNeeds wide{{120, 80, 88}, 150, {91, 130}};
    EXPECT_GT(MinimumStripWidth(wide), MinimumStripWidth(kNeeds));
    const StripLayout l = LayOutStrip(kStripDesignWidth, wide);
    EXPECT_EQ(l.edits[0].left(), 112);
    EXPECT_EQ(l.buttons[1], QRect(848, 16, 113, 25));
}

}  // namespace
}  // namespace kurvolant
