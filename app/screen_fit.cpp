#include "app/screen_fit.h"

#include <algorithm>

namespace kurvolant {

QSize FitClientSize(const QRect& available, const QMargins& frame, QSize design, QSize minimum) {
    const QSize room = available.size().shrunkBy(frame);
    return design.boundedTo(room).expandedTo(minimum);
}

QPoint CentredFramePosition(const QRect& available, const QMargins& frame, QSize client) {
    const QSize outer = client.grownBy(frame);
    // The spare room split evenly; an odd pixel is left over below and right.
    const int x = available.left() + std::max(0, available.width() - outer.width()) / 2;
    const int y = available.top() + std::max(0, available.height() - outer.height()) / 2;
    return {x, y};
}

}  // namespace kurvolant
