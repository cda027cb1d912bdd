#include "window/strip_plan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kurvolant {

namespace {

constexpr int kEditWidth = 49;
constexpr int kUpDownWidth = 16;
constexpr int kLabelSlot = 96;  // label left to field left
constexpr int kLabelToField = 4;
constexpr int kCheckBoxWidth1 = 137;
constexpr int kCheckBoxWidth3 = 129;
constexpr int kButtonWidth = 113;
constexpr int kMinGap = 6;

// One stretch along the strip: its designed width and the least it may shrink to.
struct Span {
    int design;
    int least;
};

// The widths of the strip from left to right: gaps at even indices, controls at odd ones.
enum Index : std::size_t {
    kMarginLeft,
    kLabelA,
    kGapAB = kLabelA + 3,  // label slot, edit, spinner
    kLabelB,
    kGapBD = kLabelB + 3,
    kLabelD,
    kGapDC = kLabelD + 3,
    kCheckBoxes,
    kGapC1,
    kButton1,
    kGap12,
    kButton2,
    kMarginRight,
    kCount
};

// Stacked: the two buttons one above the other in one column, as the check boxes are, for
// strips too narrow to hold them side by side.
std::vector<Span> Spans(const StripNeeds& needs, bool stacked) {
    std::vector<Span> s(kCount);
    s[kMarginLeft] = {16, kMinGap};
    const Index labels[] = {kLabelA, kLabelB, kLabelD};
    for (std::size_t i = 0; i < 3; ++i) {
        const int least = std::min(kLabelSlot, needs.labels[i] + kLabelToField);
        s[labels[i]] = {kLabelSlot, least};
        s[labels[i] + 1] = {kEditWidth, kEditWidth};
        s[labels[i] + 2] = {kUpDownWidth, kUpDownWidth};
    }
    s[kGapAB] = {23, kMinGap};
    s[kGapBD] = {23, kMinGap};
    s[kGapDC] = {31, kMinGap};
    s[kCheckBoxes] = {kCheckBoxWidth1, std::min(kCheckBoxWidth1, needs.check_box)};
    s[kGapC1] = {7, kMinGap};
    s[kButton1] = {kButtonWidth, std::min(kButtonWidth, needs.buttons[0])};
    s[kGap12] = {15, kMinGap};
    s[kButton2] = {kButtonWidth, std::min(kButtonWidth, needs.buttons[1])};
    s[kMarginRight] = {45, kMinGap};
    if (stacked) {
        s[kButton1].least = std::min(kButtonWidth, std::max(needs.buttons[0], needs.buttons[1]));
        s[kGap12] = {0, 0};
        s[kButton2] = {0, 0};
    }
    return s;
}

bool IsGap(std::size_t i) {
    return i == kMarginLeft || i == kGapAB || i == kGapBD || i == kGapDC || i == kGapC1 ||
           i == kGap12 || i == kMarginRight;
}

// Takes up to `cut` pixels from the chosen spans, each in proportion to its room above its
// least width; the parts are rounded so that they add up exactly. Returns what is left to cut.
int Shrink(std::vector<int>& widths, const std::vector<Span>& spans, bool gaps, int cut) {
    std::int64_t room = 0;
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (IsGap(i) == gaps) room += spans[i].design - spans[i].least;
    const std::int64_t take = std::min<std::int64_t>(cut, room);
    if (take <= 0) return cut;
    std::int64_t before = 0, taken = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (IsGap(i) != gaps) continue;
        before += spans[i].design - spans[i].least;
        const std::int64_t upto = take * before / room;
        widths[i] -= static_cast<int>(upto - taken);
        taken = upto;
    }
    return cut - static_cast<int>(take);
}

int Least(const std::vector<Span>& spans) {
    int sum = 0;
    for (const Span& s : spans) sum += s.least;
    return sum;
}

}  // namespace

StripPlan PlanStrip(int width, const StripNeeds& needs) {
    const bool stacked = width < Least(Spans(needs, false));
    const std::vector<Span> spans = Spans(needs, stacked);
    std::vector<int> w;
    int design = 0;
    for (const Span& s : spans) {
        w.push_back(s.design);
        design += s.design;
    }
    const int cut = Shrink(w, spans, true, std::max(0, design - width));
    Shrink(w, spans, false, cut);

    std::vector<int> x(kCount);  // left edge of every span
    for (std::size_t i = 1; i < kCount; ++i) x[i] = x[i - 1] + w[i - 1];

    StripPlan l;
    const Index labels[] = {kLabelA, kLabelB, kLabelD};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t k = labels[i];
        l.labels[i] = {x[k], 20, 0, 0};
        l.edits[i] = {x[k + 1], 16, kEditWidth, 24};
        l.updowns[i] = {x[k + 2], 16, kUpDownWidth, 24};
    }
    const int boxes = w[kCheckBoxes];
    l.check_box1 = {x[kCheckBoxes], 10, std::min(kCheckBoxWidth1, boxes), 17};
    // The designed second box is a pixel short of its text's room; narrower strips give it that.
    const int box3 =
        width >= kStripDesignWidth ? kCheckBoxWidth3 : std::max(kCheckBoxWidth3, needs.check_box);
    l.check_box3 = {x[kCheckBoxes], 29, std::min(box3, boxes), 17};
    if (stacked) {
        l.buttons[0] = {x[kButton1], 5, w[kButton1], 25};
        l.buttons[1] = {x[kButton1], 33, w[kButton1], 25};
    } else {
        l.buttons[0] = {x[kButton1], 16, w[kButton1], 25};
        l.buttons[1] = {x[kButton2], 16, w[kButton2], 25};
    }
    return l;
}

int MinimumStripWidth(const StripNeeds& needs) {
    return Least(Spans(needs, true));
}

}  // namespace kurvolant
