/*
 * Checks rectangle arithmetic first, then who owns an image's pixels and when there are none. The
 * image tests write through Row and read back through Pixel, so both must agree on where a pixel
 * lies. A copy gets a buffer of its own, while a move hands over the same one.
 */
#include "draw/pixel_image.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <utility>

#include "draw/canvas.h"

namespace kurvolant {
namespace {

TEST(RectTest, UnionAndIntersectionIgnoreEmptyRectangles) {
    const Rect a{2, 3, 10, 5}, b{8, -1, 6, 6}, empty{50, 50, 0, 7}, negative{1, 1, -3, 4};
    // Here a covers x 2 to 12 and y 3 to 8, b covers x 8 to 14 and y -1 to 5, so the union is 12
    // wide and 9 high.
    EXPECT_EQ(a.United(b), (Rect{2, -1, 12, 9}));
    EXPECT_EQ(a.Intersected(b), (Rect{8, 3, 4, 2}));
    EXPECT_EQ(a.Intersected(Rect{12, 3, 4, 4}), Rect{});  // touching edges share no pixel
    // The zero-width one lies far off at 50, 50, so a union that counted its position would
    // stretch a.
    for (const Rect& e : {empty, negative}) {
        EXPECT_TRUE(e.IsEmpty());
        EXPECT_EQ(a.United(e), a);
        EXPECT_EQ(e.United(a), a);
        EXPECT_TRUE(a.Intersected(e).IsEmpty());
    }
    EXPECT_TRUE(a.Contains(2, 3));
    EXPECT_TRUE(a.Contains(11, 7));
    EXPECT_FALSE(a.Contains(12, 7));  // right and bottom exclusive
    EXPECT_FALSE(a.Contains(11, 8));
    EXPECT_EQ(a.Translated(-2, 4), (Rect{0, 7, 10, 5}));
}

TEST(PixelImageTest, RowsAreStrideApartAndCopiesAreTheirOwn) {
    PixelImage image = NewFrameImage(5, 3);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.Stride(), 5);
    EXPECT_EQ(image.Row(2) - image.Row(0), 2 * image.Stride());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image.Pixel(x, y), 0xFFFFFFFFu);
    image.Row(1)[4] = 0xFF123456u;
    image.SetDevicePixelRatio(1.5);

    PixelImage copy = image.Copy();
    ASSERT_FALSE(copy.IsNull());
    EXPECT_NE(copy.Bits(), image.Bits());
    EXPECT_EQ(copy.Pixel(4, 1), 0xFF123456u);
    EXPECT_EQ(copy.DevicePixelRatio(), 1.5);
    copy.Row(1)[4] = 0;
    EXPECT_EQ(image.Pixel(4, 1), 0xFF123456u);

    // Taken before the move, because image no longer holds the buffer afterwards.
    const std::uint32_t* bits = image.Bits();
    PixelImage moved = std::move(image);
    EXPECT_EQ(moved.Bits(), bits);
    EXPECT_TRUE(image.IsNull());  // NOLINT(bugprone-use-after-move): moved-from is null
    EXPECT_EQ(image.Width(), 0);
}

TEST(PixelImageTest, IsNullWhenItCannotBeMade) {
    const std::array<std::pair<int, int>, 5> sizes{
        {{0, 5}, {5, 0}, {-3, 4}, {100000, 100000}, {INT_MAX, INT_MAX}}};
    for (const auto& [w, h] : sizes) {
        const PixelImage image(w, h);
        EXPECT_TRUE(image.IsNull()) << w << "x" << h;
        EXPECT_EQ(image.Width(), 0);
        EXPECT_TRUE(image.Copy().IsNull());
    }
}

}  // namespace
}  // namespace kurvolant
