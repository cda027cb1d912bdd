#include "window/strip_layout.h"

namespace kurvolant {

namespace {

QRect ToRect(const StripBox& b) {
    return {b.x, b.y, b.width, b.height};
}

}  // namespace

StripLayout LayOutStrip(int width, const StripNeeds& needs) {
    const StripPlan p = PlanStrip(width, needs);
    StripLayout l;
    for (std::size_t i = 0; i < 3; ++i) {
        l.labels[i] = {p.labels[i].x, p.labels[i].y};
        l.edits[i] = ToRect(p.edits[i]);
        l.updowns[i] = ToRect(p.updowns[i]);
    }
    l.check_box1 = ToRect(p.check_box1);
    l.check_box3 = ToRect(p.check_box3);
    for (std::size_t i = 0; i < 2; ++i) l.buttons[i] = ToRect(p.buttons[i]);
    l.height = p.height;
    return l;
}

}  // namespace kurvolant
