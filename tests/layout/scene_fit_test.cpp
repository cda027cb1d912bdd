#include "layout/scene_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kurvolant {
namespace {

struct Space {
    double width, height, ratio;
    double scale;  // expected
};

// Phones, tablets, desktops and a whiteboard: the largest step that fits, within the limits.
TEST(SceneFit, LargestStepThatFits) {
    const Space cases[] = {
        {1006, 497, 1, 1},         // the design
        {1006, 497, 2, 2},         // the design on a screen of ratio 2
        {1920, 1017, 1, 1.90625},  // 1920 / 1006 = 1.9085, height leaves room
        {360, 400, 3, 1.0625},     // 1080 device pixels: 68 steps
        {1005, 497, 1, 0.984375},  // one pixel short of the design: a whole step down
        {100, 50, 1, 0.25},        // the least
        {8000, 4000, 2, 4},        // the most
        {844, 270, 3, 1.625},      // a phone on its side: the height decides
    };
    for (const Space& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.ratio);
        const double s = FitSceneScale(c.width, c.height, c.ratio, kSceneWidth, kSceneHeight);
        EXPECT_EQ(s, c.scale);
        EXPECT_EQ(std::fmod(s, kSceneScaleStep), 0.0);
        if (s > kMinSceneScale) {
            EXPECT_LE(DeviceExtent(kSceneWidth, s), std::floor(c.width * c.ratio));
            EXPECT_LE(DeviceExtent(kSceneHeight, s), std::floor(c.height * c.ratio));
        }
    }
}

TEST(SceneFit, NonsenseGivesTheLeast) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Space& c : {Space{0, 497, 1, 0}, Space{1006, -1, 1, 0}, Space{nan, 497, 1, 0},
                           Space{1006, 497, inf, 0}, Space{1006, 497, 0, 0}})
        EXPECT_EQ(FitSceneScale(c.width, c.height, c.ratio, kSceneWidth, kSceneHeight),
                  kMinSceneScale);
}

TEST(SceneFit, DeviceExtentIsTheFramesSize) {
    EXPECT_EQ(DeviceExtent(1006, 1), 1006);
    EXPECT_EQ(DeviceExtent(1006, 0.25), 252);   // 251.5 rounds up
    EXPECT_EQ(DeviceExtent(497, 1.0625), 529);  // 528.06
}

}  // namespace
}  // namespace kurvolant
