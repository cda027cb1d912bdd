/*
 * Computes window sizes and positions from rectangles and margins alone. The two fitting functions
 * share one rule, and the strip variant applies it twice because the height it needs depends on
 * the width.
 */
#include "window/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace kurvolant {

QRect SurelyAvailable(const QRect& available, qreal device_pixel_ratio) {
    if (device_pixel_ratio == std::floor(device_pixel_ratio)) return available;
    return available.marginsRemoved(QMargins(1, 1, 1, 1));
}

QSize FitClientSize(const QRect& available, const QMargins& frame, QSize design, QSize minimum) {
    const QSize room = available.size().shrunkBy(frame);
    // The minimum comes last and so wins: design 1006, room 800 and minimum 900 give 900.
    return design.boundedTo(room).expandedTo(minimum);
}

QSize FitClientSizeWithStrip(const QRect& available, const QMargins& frame, QSize design,
                             const StripNeeds& needs, int min_paint_height) {
    // Only the width is used here, hence the minimum height of 0.
    const int width =
        FitClientSize(available, frame, design, {NarrowestStripWidth(needs), 0}).width();
    const int least_height = PlanStrip(width, needs).height + min_paint_height;
    return FitClientSize(available, frame, design, {width, least_height});
}

QPoint CentredFramePosition(const QRect& available, const QMargins& frame, QSize client) {
    const QSize outer = client.grownBy(frame);
    // The spare room split evenly; an odd pixel is left over below and right.
    const int x = available.left() + std::max(0, available.width() - outer.width()) / 2;
    // With 1000 available and 901 needed, 49 go above and 50 below.
    const int y = available.top() + std::max(0, available.height() - outer.height()) / 2;
    return {x, y};
}

}  // namespace kurvolant
