#include "window/strip_layout.h"

namespace kurvolant {

namespace {

QRect ToRect(const StripBox& b) {
    return {b.x, b.y, b.width, b.height};
}

}  // namespace

StripLayout LayOutStrip(int width, const StripNeeds& needs) {
    return LayOutStrip(width, needs, needs);
}

StripLayout LayOutStrip(int width, const StripNeeds& needs, const StripNeeds& german) {
    // Only what needs more than its German text is measured against the design: some German
    // texts fill their room to the last pixel, or a little beyond in a fallback font, as designed.
    const auto beyond = [](int need, int german_need) { return need <= german_need ? 0 : need; };
    StripNeeds outgrowing{};
    for (std::size_t i = 0; i < 3; ++i)
        outgrowing.labels[i] = beyond(needs.labels[i], german.labels[i]);
    outgrowing.check_box = beyond(needs.check_box, german.check_box);
    for (std::size_t i = 0; i < 2; ++i)
        outgrowing.buttons[i] = beyond(needs.buttons[i], german.buttons[i]);
    const StripPlan p = BandHoldsTexts(outgrowing)
                            ? PlanStrip(width, needs)
                            : PlanStripWholeTexts(width, needs, Pointer::kFine);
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
