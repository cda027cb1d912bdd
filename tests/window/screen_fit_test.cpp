#include "window/screen_fit.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << p.x() << "," << p.y();
}
QT_END_NAMESPACE

namespace kurvolant {
namespace {

constexpr QSize kDesign(1006, 560);
constexpr QSize kLeast(760, 263);
constexpr QMargins kFrame(1, 24, 1, 2);  // left, top, right, bottom

struct Case {
    const char* what;
    QRect available;
    QSize client;
    QPoint frame_at;
};

TEST(ScreenFit, ClientSizeAndCentredFrame) {
    const Case cases[] = {
        // Room to spare: the design size, the whole frame centred (not the client area).
        {"large screen", {0, 0, 1280, 1024}, kDesign, {136, 219}},
        // A 32-pixel panel on top of 1024x600: the height gives way, the width stays.
        {"short screen", {0, 32, 1024, 568}, {1006, 542}, {8, 32}},
        // 1366x768 at 150 %: both give way and the frame fills the area exactly.
        {"scaled screen", {0, 0, 910, 512}, {908, 486}, {0, 0}},
        {"panel on the left", {48, 0, 1232, 1024}, kDesign, {48 + 112, 219}},
        {"800x480", {0, 0, 800, 480}, {798, 454}, {0, 0}},
        // Too small even for the least size: that, with the title bar's corner on screen.
        {"tiny screen", {10, 20, 640, 240}, {760, 263}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QSize client = FitClientSize(c.available, kFrame, kDesign, kLeast);
        EXPECT_EQ(client, c.client);
        const QPoint at = CentredFramePosition(c.available, kFrame, client);
        EXPECT_EQ(at, c.frame_at);
        const QRect frame(at, client.grownBy(kFrame));
        const bool tiny = c.client == kLeast;
        EXPECT_EQ(c.available.contains(frame), !tiny);
        if (tiny) {
            EXPECT_TRUE(c.available.contains(frame.topLeft()));
        }
    }
}

// 1366 device pixels at 1.5 are 910.67 logical ones, reported rounded to 911.
// The window's strip flows into rows when narrow: the width may go down to the strip's
// narrowest, and the height must leave the least drawing area under the strip as tall as it is
// at the width the window gets.
TEST(ScreenFit, ClientSizeWithAStripThatFlowsIntoRows) {
    // About what the texts need in the strip's 13-pixel font: the narrowest strip is 193 wide,
    // 2 rows (80 high) at 638, 7 rows (250 high) at 193, the one band (63) at 800.
    constexpr StripNeeds kNeeds{{80, 81, 88}, 130, {80, 97}};
    constexpr int kMinPaint = 220;
    const QMargins frame(1, 20, 1, 1);
    struct Row {
        const char* what;
        QRect available;
        QMargins frame;
        QSize client;
    };
    const Row rows[] = {
        {"room to spare", {0, 0, 1280, 1024}, frame, kDesign},
        // 1280x1024 at 200 %: narrower than the band's least, the strip in two rows.
        {"640x512 logical", {0, 0, 640, 512}, frame, {638, 491}},
        // Too low for the two rows over the least drawing area: the window's bottom goes off.
        {"640x300 logical", {0, 0, 640, 300}, frame, {638, 300}},
        // The band fits: the least height is that over the band.
        {"800x300", {0, 0, 800, 300}, {}, {800, 300}},
        {"800x280", {0, 0, 800, 280}, {}, {800, 63 + kMinPaint}},
        // Narrower than anything: the narrowest strip, in seven rows.
        {"150x300", {0, 0, 150, 300}, {}, {193, 250 + kMinPaint}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(FitClientSizeWithStrip(r.available, r.frame, kDesign, kNeeds, kMinPaint),
                  r.client);
    }
}

TEST(ScreenFit, FractionalRatiosGiveUpThePixelThatMayNotBeThere) {
    const QRect reported(0, 21, 911, 491);
    EXPECT_EQ(SurelyAvailable(reported, 1.0), reported);
    EXPECT_EQ(SurelyAvailable(reported, 2.0), reported);
    for (qreal s : {1.25, 1.5, 1.75})
        EXPECT_EQ(SurelyAvailable(reported, s), QRect(1, 22, 909, 489));
}

}  // namespace
}  // namespace kurvolant
