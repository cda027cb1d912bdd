#include "layout/scene_fit.h"

#include <algorithm>
#include <cmath>

namespace kurvolant {

double FitSceneScale(double space_width, double space_height, double ratio, int scene_width,
                     int scene_height) {
    const double device_w = std::floor(space_width * ratio);
    const double device_h = std::floor(space_height * ratio);
    if (!(device_w > 0) || !(device_h > 0) || !std::isfinite(device_w) ||
        !std::isfinite(device_h) || scene_width <= 0 || scene_height <= 0)
        return kMinSceneScale;
    constexpr double steps_per_unit = 1 / kSceneScaleStep;
    // The largest step count whose frame, ceil(scene * scale) pixels, still fits: step counts
    // are small integers, so the products below are exact.
    double steps =
        std::floor(std::min(device_w / scene_width, device_h / scene_height) * steps_per_unit);
    steps = std::clamp(steps, kMinSceneScale * steps_per_unit, kMaxSceneScale * steps_per_unit);
    while (steps > kMinSceneScale * steps_per_unit &&
           (DeviceExtent(scene_width, steps / steps_per_unit) > device_w ||
            DeviceExtent(scene_height, steps / steps_per_unit) > device_h))
        --steps;
    return steps / steps_per_unit;
}

int DeviceExtent(int logical, double scale) {
    return static_cast<int>(std::ceil(logical * scale));
}

}  // namespace kurvolant
