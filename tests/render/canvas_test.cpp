/*
 * Draws scenes through Canvas into an in-memory image and compares them pixel by pixel with a
 * formula, or with what Qt paints. The fixture owns the letters, the image and a canvas at scale
 * 1; Reset replaces the last two, the test sets pen and brush, draws, and hands ExpectImage a
 * function from coordinates to the wanted colour. Tests of scaling and clipping build their own
 * Canvas on image_. Pixel mismatches do not stop a test, so loops that redraw the image return at
 * the first failing case, which leaves that case's image for TearDown to save.
 */
#include "draw/canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "render/qt_image.h"
#include "render/qt_letters.h"

namespace kurvolant {
namespace {

// Color holds red in its lowest byte, the image's pixels hold blue there; ToRgb32 converts. The
// tests draw nothing in red, so a red background shows which pixels were left alone.
constexpr Color kRed = 0x0000FF;

bool InRect(int x, int y, int x0, int y0, int x1, int y1) {  // inclusive
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() { Reset(40, 30); }

    // A fresh white image and a canvas with default state.
    void Reset(int w, int h) {
        image_ = NewFrameImage(w, h);
        canvas_ = std::make_unique<Canvas>(image_, 1.0, letters_);
    }

    // A background to tell untouched pixels from painted ones; bypasses the canvas.
    void Fill(Color c) { image_.Fill(ToRgb32(c)); }

    int W() const { return image_.Width(); }
    int H() const { return image_.Height(); }
    // Compares the whole 32-bit pixel and does not check the range itself: callers keep x and y
    // inside the image.
    bool Is(int x, int y, Color c) const { return image_.Pixel(x, y) == ToRgb32(c); }

    // Compares every pixel with expected(x, y); reports the first few differences.
    void ExpectImage(const std::function<Color(int, int)>& expected) {
        int wrong = 0;
        for (int y = 0; y < H(); ++y) {
            for (int x = 0; x < W(); ++x) {
                const Color want = expected(x, y);
                if (Is(x, y, want)) continue;
                if (++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << image_.Pixel(x, y) << ", expected " << ToRgb32(want);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differ";
    }

    // Bounding box of the pixels that are not c: {x0, y0, x1, y1}, or all -1 when none.
    std::array<int, 4> ExtentNot(Color c) const {
        // The minima start at INT_MAX and the maxima at -1, so the first differing pixel sets all
        // four; a right edge still at -1 after the loop means there was none.
        std::array<int, 4> box{INT_MAX, INT_MAX, -1, -1};
        for (int y = 0; y < H(); ++y) {
            for (int x = 0; x < W(); ++x) {
                if (Is(x, y, c)) continue;
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
            }
        }
        if (box[2] < 0) box = {-1, -1, -1, -1};
        return box;
    }

    // Floods (4-connected) from (0, 0) through pixels that are not `wall`; true if it reaches
    // a pixel of colour `inside`.
    bool LeaksTo(Color wall, Color inside) const {
        std::vector<char> seen(static_cast<std::size_t>(W() * H()), 0);
        std::vector<std::pair<int, int>> todo{{0, 0}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            // The range tests come first, since the index into seen and the pixel read need
            // coordinates inside the image. Neighbours are pushed unchecked and sorted out here,
            // as are pixels pushed twice.
            if (x < 0 || y < 0 || x >= W() || y >= H() || seen[y * W() + x] || Is(x, y, wall))
                continue;
            if (Is(x, y, inside)) return true;
            seen[y * W() + x] = 1;
            // No diagonal steps: an outline whose pixels touch only at their corners still holds
            // the flood.
            todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        return false;
    }

    // Leaves the image of a failed test next to the test binary, for a person to look at.
    void TearDown() override {
        if (!HasFailure() || image_.IsNull()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".png";
        // Names of parameterised tests contain slashes, which would be taken for directories in
        // the path.
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string path = std::string(KURVOLANT_TEST_IMAGE_DIR) + "/" + name;
        WrapImage(image_).save(QString::fromStdString(path));
        std::cerr << "image of the failed test: " << path << "\n";
    }

    // The order matters: members are destroyed from last to first, so the canvas goes before the
    // image and the letters it was built on.
    QtLetters letters_;
    PixelImage image_;
    std::unique_ptr<Canvas> canvas_;
};

TEST(NewFrameImage, IsAWhiteRgb32ImageOfTheAskedSize) {
    // Must outlive image, which only points into this buffer.
    const PixelImage pixels = NewFrameImage(7, 5);
    const QImage image = WrapImage(pixels);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(pixels.Bits()));  // no copy
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(image.pixel(x, y), ToRgb32(clWhite)) << x << "," << y;
}

TEST(NewFrameImage, IsNullWhenItCannotBeMade) {
    // Zero and negative sides, then sizes whose byte count is beyond a 32-bit int: 100000 x 100000
    // pixels of 4 bytes are 40,000,000,000 bytes.
    const std::array<QSize, 5> sizes{QSize(0, 5), QSize(5, 0), QSize(-3, 4), QSize(100000, 100000),
                                     QSize(INT_MAX, INT_MAX)};
    for (QSize s : sizes) EXPECT_TRUE(NewFrameImage(s.width(), s.height()).IsNull()) << s.width();
}

TEST_F(CanvasTest, RectangleWithPenCoversAllButTheRightColumnAndBottomRow) {
    // Any corner order gives the same rectangle: 3..10 x 4..9.
    const std::array<std::array<int, 4>, 4> orders{
        {{3, 4, 11, 10}, {11, 10, 3, 4}, {3, 10, 11, 4}, {11, 4, 3, 10}}};
    for (const auto& r : orders) {
        SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1] << "," << r[2] << "," << r[3]);
        Reset(16, 14);
        canvas_->SetBrushColor(clYellow);
        canvas_->Rectangle(r[0], r[1], r[2], r[3]);
        // The default pen draws a one-pixel black border on the outermost ring of the covered
        // area, which leaves 4..9 x 5..8 for the fill.
        ExpectImage([](int x, int y) {
            if (!InRect(x, y, 3, 4, 10, 9)) return clWhite;
            return InRect(x, y, 4, 5, 9, 8) ? clYellow : clBlack;
        });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, RectangleWithoutPenFillsOnePixelLessEachWay) {
    struct Case {
        std::array<int, 4> rect;
        std::array<int, 4> filled;  // inclusive
    };
    // The ground band: one past the right and bottom edges fills exactly to the image's edge.
    const std::array<Case, 2> cases{
        {{{0, 30 - 8, 40 + 1, 30 + 1}, {0, 22, 39, 29}}, {{5, 6, 12, 10}, {5, 6, 10, 8}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect[0] << "," << c.rect[1]);
        Reset(40, 30);
        canvas_->SetPenStyle(PenStyle::Clear);
        canvas_->SetBrushColor(clBlue);
        canvas_->Rectangle(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        const auto f = c.filled;
        ExpectImage(
            [f](int x, int y) { return InRect(x, y, f[0], f[1], f[2], f[3]) ? clBlue : clWhite; });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, HatchFollowsTheImageCornerAndLeavesTheRestUntouched) {
    // Filled areas at different offsets (one reaching past the top-left corner) share one phase.
    const std::array<std::array<int, 4>, 2> rects{{{5, 3, 30, 20}, {-7, -2, 17, 27}}};
    for (const auto& r : rects) {
        SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1]);
        Reset(40, 30);
        // On a red image a hatch gap painted white is noticed; on a fresh white one it would not
        // be.
        Fill(kRed);
        canvas_->SetPenStyle(PenStyle::Clear);
        canvas_->SetBrushStyle(BrushStyle::FDiagonal);
        canvas_->SetBrushColor(clBlue);
        canvas_->Rectangle(r[0], r[1], r[2], r[3]);
        ExpectImage([r](int x, int y) {
            const bool in = InRect(x, y, r[0], r[1], r[2] - 2, r[3] - 2);
            // x - y may be negative, but a multiple of 8 leaves remainder 0 with either sign: (0,
            // 8) and (8, 0) both lie on a line.
            return in && (x - y) % 8 == 0 ? clBlue : kRed;
        });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, BrushColourMakesAClearBrushSolidButKeepsAHatch) {
    canvas_->SetBrushStyle(BrushStyle::Clear);
    canvas_->Rectangle(2, 2, 8, 8);
    EXPECT_TRUE(Is(5, 5, clWhite));  // transparent inside
    EXPECT_TRUE(Is(2, 5, clBlack));

    // No SetBrushStyle call comes between: setting the colour alone must bring the fill back. The
    // loop takes the inside of the outline, 11..14 x 3..6.
    canvas_->SetBrushColor(clBlue);
    canvas_->Rectangle(10, 2, 16, 8);
    for (int y = 3; y <= 6; ++y)
        for (int x = 11; x <= 14; ++x) EXPECT_TRUE(Is(x, y, clBlue)) << x << "," << y;

    canvas_->SetBrushStyle(BrushStyle::FDiagonal);
    canvas_->SetBrushColor(clYellow);
    canvas_->Rectangle(20, 2, 30, 12);
    for (int y = 3; y <= 10; ++y) {
        for (int x = 21; x <= 28; ++x) {
            EXPECT_TRUE(Is(x, y, (x - y) % 8 == 0 ? clYellow : clWhite)) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, LineToLeavesOutTheEndPointAndMovesThePosition) {
    canvas_->MoveTo(2, 5);
    canvas_->LineTo(10, 5);
    // The corner (10, 5) was left out by the line before and is set here as the first pixel, so
    // joined lines draw their shared point once.
    canvas_->LineTo(10, 12);
    canvas_->LineTo(10, 12);  // zero length: nothing
    canvas_->SetPenStyle(PenStyle::Clear);
    canvas_->LineTo(20, 12);  // moves without drawing
    canvas_->SetPenStyle(PenStyle::Solid);
    canvas_->LineTo(20, 20);
    ExpectImage([](int x, int y) {
        const bool on =
            InRect(x, y, 2, 5, 9, 5) || InRect(x, y, 10, 5, 10, 11) || InRect(x, y, 20, 12, 20, 19);
        return on ? clBlack : clWhite;
    });
}

TEST_F(CanvasTest, LinesInEveryDirectionAreThinConnectedAndNearTheIdealLine) {
    const TPoint from{20, 15};
    // The first eight ends lie in the eight octants, then come two axis directions, two exact
    // diagonals and two lines close to an axis. None equals the start, so steps is never 0 in the
    // divisions below.
    const std::array<TPoint, 14> ends{{{30, 18},
                                       {23, 25},
                                       {17, 25},
                                       {10, 18},
                                       {10, 12},
                                       {17, 5},
                                       {23, 5},
                                       {30, 12},
                                       {30, 15},
                                       {20, 25},
                                       {27, 22},
                                       {13, 8},
                                       {39, 14},
                                       {21, 0}}};
    for (TPoint to : ends) {
        SCOPED_TRACE(::testing::Message() << "to " << to.X << "," << to.Y);
        Reset(40, 30);
        canvas_->MoveTo(from.X, from.Y);
        canvas_->LineTo(to.X, to.Y);
        const int dx = to.X - from.X, dy = to.Y - from.Y;
        const bool x_major = std::abs(dx) >= std::abs(dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_TRUE(Is(from.X, from.Y, clBlack));
        EXPECT_TRUE(Is(to.X, to.Y, clWhite));
        // One pixel per step along the major axis, within half a pixel of the ideal line and
        // at most one minor step from the previous one.
        int drawn = 0, prev_minor = x_major ? from.Y : from.X;
        for (int i = 0; i < steps; ++i) {
            // The major difference is plus or minus steps, so the quotient is the direction, 1 or
            // -1. To (17, 25), dx = -3, dy = 10 and steps = 10: major runs from 15 to 24, and the
            // ideal x at i = 5 is 18.5.
            const int major = (x_major ? from.X : from.Y) + (x_major ? dx : dy) / steps * i;
            std::vector<int> hits;
            // Searches the whole row or column, so a second pixel in the same step is caught too.
            for (int m = 0; m < (x_major ? H() : W()); ++m) {
                if (Is(x_major ? major : m, x_major ? m : major, clBlack)) hits.push_back(m);
            }
            ASSERT_EQ(hits.size(), 1u) << "step " << i;
            const double ideal =
                (x_major ? from.Y : from.X) + static_cast<double>(x_major ? dy : dx) * i / steps;
            // At a tie such as 18.5 both neighbours pass, so the test leaves open which way a line
            // rounds there.
            EXPECT_LE(std::abs(hits[0] - ideal), 0.5) << "step " << i;
            EXPECT_LE(std::abs(hits[0] - prev_minor), 1) << "step " << i;
            prev_minor = hits[0];
        }
        // With one hit in each step, a total equal to steps means that no black pixel lies
        // anywhere else, such as before the start or past the end.
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x) drawn += Is(x, y, clBlack);
        EXPECT_EQ(drawn, steps);
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, WideLinesStampASquareReachingUpAndLeftFirst) {
    struct Case {
        int width;
        TPoint from, to;
        std::array<int, 4> covered;  // inclusive
    };
    // Each position up to the one before the end stamps a square. Width 2 takes x-1..x and y-1..y:
    // positions 3..11 in row 10 cover 2..11 x 9..10. Width 3 takes one pixel to each side: x = 20
    // covers 19..21, and y = 3..7 covers 2..8.
    const std::array<Case, 3> cases{{
        {2, {3, 10}, {12, 10}, {2, 9, 11, 10}},  // the ground line: rows y-1 and y
        {2, {20, 3}, {20, 8}, {19, 2, 20, 7}},
        {3, {20, 3}, {20, 8}, {19, 2, 21, 8}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " from " << c.from.X);
        Reset(40, 30);
        canvas_->SetPenWidth(c.width);
        canvas_->MoveTo(c.from.X, c.from.Y);
        canvas_->LineTo(c.to.X, c.to.Y);
        const auto r = c.covered;
        ExpectImage(
            [r](int x, int y) { return InRect(x, y, r[0], r[1], r[2], r[3]) ? clBlack : clWhite; });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, PolygonFillAlternatesSoANestedSquareStaysOpen) {
    // Outer and inner squares run the same way round, joined by a bridge walked both ways: a
    // winding-number fill would close the hole, the alternate rule keeps it.
    const std::vector<TPoint> ring{{2, 2}, {22, 2}, {22, 22}, {2, 22}, {2, 2},
                                   {8, 8}, {16, 8}, {16, 16}, {8, 16}, {8, 8}};
    canvas_->SetPenStyle(PenStyle::Clear);
    canvas_->SetBrushColor(clBlue);
    canvas_->Polygon(ring);
    ExpectImage([](int x, int y) {
        // A point in the hole such as (10, 10) has two edges to its left and two to its right, an
        // even count, so the alternate rule leaves it out. Right and bottom edges are not filled:
        // 2..22 gives 2..21, and the hole's 8..16 gives 8..15.
        const bool in = InRect(x, y, 2, 2, 21, 21) && !InRect(x, y, 8, 8, 15, 15);
        return in ? clBlue : clWhite;
    });
}

TEST_F(CanvasTest, PolygonOutlineRunsThroughEveryVertexAndEnclosesTheFill) {
    const std::vector<TPoint> triangle{{3, 3}, {33, 9}, {9, 26}};
    canvas_->MoveTo(1, 1);
    canvas_->SetBrushColor(clYellow);
    canvas_->Polygon(triangle);
    for (TPoint p : triangle) EXPECT_TRUE(Is(p.X, p.Y, clBlack)) << p.X << "," << p.Y;
    EXPECT_TRUE(Is(15, 13, clYellow));
    // The flood starts at (0, 0), outside the triangle, so a gap in the outline or fill spilling
    // past it would let it reach yellow.
    EXPECT_FALSE(LeaksTo(clBlack, clYellow));
    // The current position is not the polygon's business.
    canvas_->LineTo(1, 4);
    EXPECT_TRUE(Is(1, 1, clBlack));
    EXPECT_TRUE(Is(1, 3, clBlack));

    const PixelImage before = image_.Copy();
    // Neither one point nor none makes an outline or a fill, so both calls must leave the image as
    // it was.
    canvas_->Polygon(std::vector<TPoint>{TPoint{30, 20}});
    canvas_->Polygon(std::vector<TPoint>{});
    EXPECT_EQ(WrapImage(image_), WrapImage(before));
}

TEST_F(CanvasTest, MarkerDiskIsRoundSymmetricAndClosed) {
    const int x = 12, y = 11;
    canvas_->SetBrushColor(clYellow);
    // The box ends one past the last pixel, so a disk centred on (12, 11) that reaches 4 pixels
    // each way takes -4 and +5: it covers 8..16 x 7..15.
    canvas_->Ellipse(x - 4, y - 4, x + 5, y + 5);
    EXPECT_EQ(ExtentNot(clWhite), (std::array<int, 4>{x - 4, y - 4, x + 4, y + 4}));
    // Goes one pixel beyond the disk on each side, so its surroundings are compared as well. The
    // third check swaps dx and dy, which mirrors the disk at its diagonal.
    for (int dy = -5; dy <= 5; ++dy) {
        for (int dx = -5; dx <= 5; ++dx) {
            const QRgb p = image_.Pixel(x + dx, y + dy);
            EXPECT_EQ(p, image_.Pixel(x - dx, y + dy)) << dx << "," << dy;
            EXPECT_EQ(p, image_.Pixel(x + dx, y - dy)) << dx << "," << dy;
            EXPECT_EQ(p, image_.Pixel(x + dy, y + dx)) << dx << "," << dy;
        }
    }
    EXPECT_TRUE(Is(x, y, clYellow));
    EXPECT_TRUE(Is(x - 4, y, clBlack));
    EXPECT_TRUE(Is(x - 3, y, clYellow));
    // A dot, not a square: the extreme rows (and, by symmetry, columns) are 3 pixels wide.
    for (int dx = -4; dx <= 4; ++dx) EXPECT_EQ(Is(x + dx, y - 4, clBlack), std::abs(dx) <= 1) << dx;
    EXPECT_FALSE(LeaksTo(clBlack, clYellow));
    // One pixel thick: every outline pixel touches the outside.
    for (int py = y - 4; py <= y + 4; ++py) {
        for (int px = x - 4; px <= x + 4; ++px) {
            if (!Is(px, py, clBlack)) continue;
            const bool outside = Is(px - 1, py, clWhite) || Is(px + 1, py, clWhite) ||
                                 Is(px, py - 1, clWhite) || Is(px, py + 1, clWhite);
            EXPECT_TRUE(outside) << px << "," << py;
        }
    }
}

TEST_F(CanvasTest, EllipseTouchesItsBoxWhichShrinksWithoutPen) {
    struct Case {
        PenStyle pen;
        std::array<int, 4> box;     // as passed
        std::array<int, 4> extent;  // inclusive
    };
    // The last box is given from its bottom right to its top left corner. Put in order it is 20,
    // 5, 30, 25, and without a pen it ends two before the far sides, at 28 and 23.
    const std::array<Case, 3> cases{{{PenStyle::Solid, {3, 4, 30, 15}, {3, 4, 29, 14}},
                                     {PenStyle::Clear, {3, 4, 30, 15}, {3, 4, 28, 13}},
                                     {PenStyle::Clear, {30, 25, 20, 5}, {20, 5, 28, 23}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box[0] << "," << c.box[1] << " pen "
                                          << (c.pen == PenStyle::Clear ? "clear" : "solid"));
        Reset(40, 30);
        canvas_->SetPenStyle(c.pen);
        canvas_->SetBrushColor(clBlue);
        canvas_->Ellipse(c.box[0], c.box[1], c.box[2], c.box[3]);
        EXPECT_EQ(ExtentNot(clWhite), c.extent);
        if (HasFailure()) return;
    }
}

// Texts come from cached masks: they must set exactly the pixels QPainter sets, at every font
// size a scaled canvas uses, also where the text is cut by the image's edges, and again when
// drawn from the cache.
TEST_F(CanvasTest, CachedTextIsPixelForPixelWhatQPainterDraws) {
    struct Case {
        double scale;
        const char* text;
        int x, y;
    };
    const std::array<Case, 10> cases{{
        {0.25, "M", 10, 8},
        {0.359375, "F", 38, 2},
        {0.5, "P", 3, 27},
        {1.0, "M", 10, 8},
        {1.0, "Wg", -3, 20},
        {1.25, "F", 30, -4},
        {1.5, "P", 5, 5},
        {2.0, "M", 33, 18},
        {3.0, "F", 2, 1},
        {3.0, "Wg", -10, 12},
    }};
    // Both live across all cases and rounds, so the second round finds the masks that the first
    // one made.
    QtLetters letters;
    GlyphCache glyphs;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " at " << c.x << "," << c.y);
        QFont font = DefaultSurfaceFont();
        // Rounds half up: 11 * 0.5 = 5.5 gives 6 pixels and 11 * 1.5 = 16.5 gives 17, while 11 *
        // 0.25 = 2.75 gives 3.
        font.setPixelSize(static_cast<int>(std::floor(11 * c.scale + 0.5)));
        QImage want = AdoptImage(NewFrameImage(40, 30));
        want.fill(ToRgb32(kRed));
        {
            const QFontMetrics fm(font, &want);
            QPainter painter(&want);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(ToRgb32(clWindowText)));
            // drawText takes the baseline, while TextOut and DrawMask take the top left corner of
            // the text cell; adding the ascent makes them agree.
            painter.drawText(QPoint(c.x, c.y + fm.ascent()), QString::fromLatin1(c.text));
        }
        for (int round = 0; round < 2; ++round) {
            image_ = NewFrameImage(40, 30);
            Fill(kRed);
            Canvas canvas(image_, c.scale, letters);
            canvas.SetBrushStyle(BrushStyle::Clear);
            // A letter comes from Letters; a longer text is one mask, as Qt lays it out.
            if (std::strlen(c.text) == 1) {
                canvas.TextOut(c.x, c.y, c.text);
            } else {
                canvas.DrawMask(c.x, c.y, glyphs.Get(font, QString::fromLatin1(c.text)));
            }
            ExpectImage([&want](int x, int y) {
                const QRgb p = want.pixel(x, y);
                // Turns a Qt pixel back into Color's byte order, red lowest, because ExpectImage
                // converts what it gets with ToRgb32.
                return Color(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
            });
            if (HasFailure()) return;
        }
    }
}

// A scaled canvas draws its pens and hatch scale times as wide, rounded half up, and keeps the
// hatch anchored at the image's corner, also where a band starts mid-line.
TEST_F(CanvasTest, ScaledPensAndHatch) {
    // At 0.75 the pens come to 0.75 and 1.5, which round to 1 and 2, and the hatch period is 8 *
    // 0.75 = 6. At 0.359375 the period would be 2.875 and is held at 4.
    struct Case {
        double scale;
        int pen1, pen2;    // pens of width 1 and 2
        int period, line;  // hatch
    };
    // Below scale 0.5 the hatch keeps 4 pixels apart, pens and the hatch line 1 pixel wide.
    const std::array<Case, 9> cases{{
        {0.25, 1, 1, 4, 1},
        {0.359375, 1, 1, 4, 1},
        {0.5, 1, 1, 4, 1},
        {0.75, 1, 2, 6, 1},
        {1.0, 1, 2, 8, 1},
        {1.25, 1, 3, 10, 1},
        {1.5, 2, 3, 12, 2},
        {2.0, 2, 4, 16, 2},
        {3.0, 3, 6, 24, 3},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale);
        image_ = NewFrameImage(60, 40);
        Canvas canvas(image_, c.scale, letters_);
        canvas.SetPenWidth(1);
        EXPECT_EQ(canvas.PenWidth(), c.pen1);
        canvas.SetPenWidth(2);
        EXPECT_EQ(canvas.PenWidth(), c.pen2);
        canvas.SetPenStyle(PenStyle::Clear);
        canvas.SetBrushColor(clBlue);
        canvas.SetBrushStyle(BrushStyle::FDiagonal);
        // Coordinates are not scaled, only pens and hatch: the fill is 7..59 x 5..39 at every
        // scale, up to the edges of the 60 x 40 image.
        canvas.Rectangle(7, 5, 61, 41);
        ExpectImage([&c](int x, int y) {
            if (x < 7 || y < 5) return clWhite;
            // Adding the period keeps the remainder from being negative. At scale 1.5, (7, 10)
            // gives -3 % 12 = -3, which would pass as less than 2; with 12 added it is 9, a gap.
            return ((x - y) % c.period + c.period) % c.period < c.line ? clBlue : clWhite;
        });
        if (HasFailure()) return;
    }
}

// A clip limits every drawing operation to its rectangle, where each pixel gets the value it gets
// without one: the kept frame redraws only its damaged part this way.
TEST_F(CanvasTest, ClippedDrawingIsTheUnclippedDrawingInsideTheClipOnly) {
    const auto scene = [](Canvas& c) {
        c.SetPenStyle(PenStyle::Clear);
        c.SetBrushColor(clWhite);
        // Fills 0..40 x 0..30, which covers the whole image. Without this the clipped drawing
        // would show its red background where the scene paints nothing, while full, which starts
        // white, would not.
        c.Rectangle(0, 0, 42, 32);
        c.SetBrushColor(clBlue);
        c.SetBrushStyle(BrushStyle::FDiagonal);
        c.Rectangle(0, 17, 41, 31);
        c.SetPenStyle(PenStyle::Solid);
        c.SetBrushStyle(BrushStyle::Solid);
        c.SetBrushColor(clYellow);
        c.Polygon(std::vector<TPoint>{{3, 2}, {31, 6}, {22, 25}, {9, 19}, {14, 9}});
        c.SetPenWidth(3);
        c.MoveTo(-4, 28);
        c.LineTo(44, 3);
        c.SetPenWidth(1);
        c.SetPenColor(clBlue);
        for (const TPoint p : {TPoint{39, 29}, TPoint{20, 0}, TPoint{0, 14}, TPoint{37, 1}})
            c.LineTo(p.X, p.Y);
        c.SetPenColor(clBlack);
        c.SetPenWidth(2);
        c.Ellipse(18, 10, 35, 24);
        c.SetPenStyle(PenStyle::Clear);
        c.Ellipse(2, 20, 12, 29);
        c.SetBrushStyle(BrushStyle::Clear);
        c.TextOut(24, 14, "Wg");
    };
    PixelImage full = NewFrameImage(40, 30);
    {
        Canvas c(full, 1.0, letters_);
        scene(c);
    }
    // A part in the middle, a single pixel, the bottom right corner, a clip reaching past the top
    // left corner, of which 0..9 x 0..9 remains, and a narrow strip over the full height.
    const std::array<QRect, 5> clips{{QRect(5, 5, 16, 8), QRect(0, 0, 1, 1), QRect(30, 20, 10, 10),
                                      QRect(-5, -5, 15, 15), QRect(13, 0, 3, 30)}};
    for (const QRect& clip : clips) {
        SCOPED_TRACE(::testing::Message()
                     << clip.x() << "," << clip.y() << " " << clip.width() << "x" << clip.height());
        Reset(40, 30);
        Fill(kRed);
        Canvas c(image_, 1.0, letters_);
        c.SetClip(Rect{clip.x(), clip.y(), clip.width(), clip.height()});
        scene(c);
        ExpectImage([&](int x, int y) {
            if (!clip.contains(x, y)) return kRed;
            const QRgb p = full.Pixel(x, y);
            return Color(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
        });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, TextLiesInItsCellBelowAndRightOfTheCornerWithTheBrushBehindIt) {
    const QImage device = WrapImage(image_);
    const QFontMetrics fm(DefaultSurfaceFont(), &device);
    // The small surface font: a cell of about 13 pixels.
    EXPECT_GE(fm.height(), 12);
    EXPECT_LE(fm.height(), 15);
    const int x = 10, y = 8, w = fm.horizontalAdvance(QStringLiteral("Wg")), h = fm.height();
    for (BrushStyle brush : {BrushStyle::Clear, BrushStyle::Solid}) {
        SCOPED_TRACE(brush == BrushStyle::Clear ? "clear brush" : "solid brush");
        Reset(40, 30);
        Fill(clBlue);
        // The colour comes before the style, because setting a colour on a Clear brush would make
        // it Solid.
        canvas_->SetBrushColor(clYellow);
        canvas_->SetBrushStyle(brush);
        canvas_->TextOut(x, y, "Wg");
        const Color behind = brush == BrushStyle::Clear ? clBlue : clYellow;
        int black = 0;
        for (int py = 0; py < H(); ++py) {
            for (int px = 0; px < W(); ++px) {
                if (!InRect(px, py, x, y, x + w - 1, y + h - 1)) {
                    EXPECT_TRUE(Is(px, py, clBlue)) << px << "," << py;
                } else if (Is(px, py, clBlack)) {
                    ++black;
                } else {
                    EXPECT_TRUE(Is(px, py, behind)) << px << "," << py;  // no grey edges
                }
            }
        }
        // A cell without letters would meet all the checks above; this one makes sure that
        // something was drawn.
        EXPECT_GT(black, 10);
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, DrawCopiesAndClipsAtEveryEdge) {
    PixelImage src(3, 2);
    // Gives each of the six pixels its own colour, so a shifted or mirrored copy shows. sx raises
    // the low byte to at most 0x30 + 0x80 = 0xB0 and sy the second to 0x60, so nothing carries
    // over.
    auto src_color = [](int sx, int sy) {
        return static_cast<Color>(0x102030 + sx * 0x40 + sy * 0x4000);
    };
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 3; ++sx) src.Row(sy)[sx] = ToRgb32(src_color(sx, sy));
    // At (-1, -1) only columns 1 and 2 of the source's row 1 remain, at (38, 29) only columns 0
    // and 1 of its row 0. At (-3, 0) and (40, 0) it lies just outside and nothing is drawn.
    const std::array<TPoint, 6> places{
        {{5, 5}, {-1, -1}, {40 - 2, 30 - 1}, {-3, 0}, {40, 0}, {INT_MIN, INT_MAX}}};
    for (TPoint at : places) {
        SCOPED_TRACE(::testing::Message() << "at " << at.X << "," << at.Y);
        Reset(40, 30);
        canvas_->Draw(at.X, at.Y, src);
        ExpectImage([&](int x, int y) {
            // In 64 bits, as x - INT_MIN does not fit an int.
            const long long sx = static_cast<long long>(x) - at.X;
            const long long sy = static_cast<long long>(y) - at.Y;
            const bool in = sx >= 0 && sx < 3 && sy >= 0 && sy < 2;
            return in ? src_color(static_cast<int>(sx), static_cast<int>(sy)) : clWhite;
        });
        if (HasFailure()) return;
    }
}

TEST_F(CanvasTest, FarOffCoordinatesAreClippedExactly) {
    // 2^30 fits an int, but the distance from -kFar to kFar is 2^31, one more than an int can
    // hold; from INT_MIN to INT_MAX it is even 2^32 - 1.
    constexpr int kFar = 1 << 30;
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
        std::function<Color(int, int)> expected;
    };
    const std::vector<Case> cases{
        {"diagonals",
         [](Canvas& c) {
             c.MoveTo(-kFar, -kFar);
             c.LineTo(kFar, kFar);
             c.MoveTo(INT_MIN, INT_MIN);  // passes (0, 0) exactly half way
             c.LineTo(INT_MAX, INT_MAX);
         },
         [](int x, int y) { return x == y ? clBlack : clWhite; }},
        {"shallow line crossing row 11 at x = 0",
         [](Canvas& c) {
             // y rises by 2 over 2^31 columns, so it is 11 at x = 0 and changes by less than a
             // ten-millionth across the image's 40 columns: each of them rounds to row 11.
             c.MoveTo(-kFar, 10);
             c.LineTo(kFar, 12);
         },
         [](int, int y) { return y == 11 ? clBlack : clWhite; }},
        {"wide shallow line",
         [](Canvas& c) {
             // The same line drawn from its other end; a pen of width 3 adds the rows above and
             // below row 11.
             c.SetPenWidth(3);
             c.MoveTo(kFar, 12);
             c.LineTo(-kFar, 10);
         },
         [](int, int y) { return y >= 10 && y <= 12 ? clBlack : clWhite; }},
        {"shapes around the image, text and image far away",
         [](Canvas& c) {
             // The image lies inside the rectangle, the polygon and the ellipse, with their
             // outlines far away, so only fills reach it. A black pixel would come from an outline
             // or the text, a white one from the copied image.
             c.SetBrushColor(clYellow);
             c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             c.Polygon(std::vector<TPoint>{{-kFar, -kFar}, {kFar, 0}, {-kFar, kFar}});
             c.Ellipse(-kFar, -kFar, kFar, kFar);
             c.TextOut(kFar, kFar, "A");
             c.TextOut(-kFar, -kFar, "A");
             c.Draw(-kFar, kFar, NewFrameImage(5, 5));
         },
         [](int, int) { return clYellow; }},
        {"ellipse whose flat top is row 5",
         [](Canvas& c) {
             // The ellipse is 2^31 wide with its middle near x = 0, so across 40 columns its top
             // drops by far less than a pixel: row 5 is all outline and the rows below are all
             // fill.
             c.SetBrushColor(clYellow);
             c.Ellipse(-kFar, 5, kFar, kFar);
         },
         [](int, int y) { return y < 5    ? clWhite
                                 : y == 5 ? clBlack
                                          : clYellow; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(40, 30);
        c.draw(*canvas_);
        ExpectImage(c.expected);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace kurvolant
