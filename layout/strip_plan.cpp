#include "layout/strip_plan.h"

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

// The controls' sizes when the groups flow into rows.
struct RowMetrics {
    int edit_width, updown_width, control_height, check_height, button_height, pitch;
};

RowMetrics RowMetricsFor(Pointer pointer) {
    if (pointer == Pointer::kCoarse)
        return {64, 2 * kTouchTarget, kTouchTarget, kTouchTarget, kTouchTarget, kTouchTarget + 8};
    return {kEditWidth, kUpDownWidth, 24, 17, 25, 34};
}

constexpr int kRowMargin = 16;  // left and right of every row
constexpr int kRowGap = 16;     // between the groups of a row, and the two of a pair
constexpr int kRowPad = 6;      // above the first row and below the last

int RowLabelSlot(const StripNeeds& needs) {
    const int widest = std::max({needs.labels[0], needs.labels[1], needs.labels[2]});
    return std::max(kLabelSlot, widest + kLabelToField);
}

// What flows into the rows, in order: a pair stays together in one row while it fits one.
enum class Item {
    kFieldA,
    kFieldB,
    kFieldD,
    kChecks,
    kCheck1,
    kCheck3,
    kButtons,
    kButton1,
    kButton2
};

struct RowWidths {
    int field, check, button, checks, buttons;
};

RowWidths RowWidthsOf(const StripNeeds& needs, const RowMetrics& m) {
    RowWidths w{};
    w.field = RowLabelSlot(needs) + m.edit_width + m.updown_width;
    w.check = needs.check_box;
    w.button = std::max({kButtonWidth, needs.buttons[0], needs.buttons[1]});
    w.checks = 2 * w.check + kRowGap;
    w.buttons = 2 * w.button + kRowGap;
    return w;
}

StripPlan PlanRows(int width, const StripNeeds& needs, Pointer pointer) {
    const RowMetrics m = RowMetricsFor(pointer);
    const RowWidths w = RowWidthsOf(needs, m);
    const int room = width - 2 * kRowMargin;
    std::vector<Item> items{Item::kFieldA, Item::kFieldB, Item::kFieldD};
    if (w.checks <= room) {
        items.push_back(Item::kChecks);
    } else {
        items.push_back(Item::kCheck1);
        items.push_back(Item::kCheck3);
    }
    if (w.buttons <= room) {
        items.push_back(Item::kButtons);
    } else {
        items.push_back(Item::kButton1);
        items.push_back(Item::kButton2);
    }
    const auto width_of = [&](Item item) {
        switch (item) {
            case Item::kChecks:
                return w.checks;
            case Item::kCheck1:
            case Item::kCheck3:
                return w.check;
            case Item::kButtons:
                return w.buttons;
            case Item::kButton1:
            case Item::kButton2:
                return w.button;
            default:
                return w.field;
        }
    };

    StripPlan l;
    const int slot = RowLabelSlot(needs);
    // Centred in its row: the control's top for its height.
    const auto top = [&](int row, int height) {
        return kRowPad + row * m.pitch + (m.pitch - height) / 2;
    };
    const auto place_field = [&](std::size_t i, int x, int row) {
        l.labels[i] = {x, top(row, kLabelLineHeight), 0, kLabelLineHeight};
        l.edits[i] = {x + slot, top(row, m.control_height), m.edit_width, m.control_height};
        l.updowns[i] = {x + slot + m.edit_width, top(row, m.control_height), m.updown_width,
                        m.control_height};
    };
    const auto place_check = [&](StripBox& box, int x, int row) {
        box = {x, top(row, m.check_height), w.check, m.check_height};
    };
    const auto place_button = [&](StripBox& box, int x, int row) {
        box = {x, top(row, m.button_height), w.button, m.button_height};
    };

    int x = kRowMargin, row = 0;
    for (const Item item : items) {
        const int item_width = width_of(item);
        if (x > kRowMargin && x + item_width > width - kRowMargin) {
            x = kRowMargin;
            ++row;
        }
        switch (item) {
            case Item::kFieldA:
                place_field(0, x, row);
                break;
            case Item::kFieldB:
                place_field(1, x, row);
                break;
            case Item::kFieldD:
                place_field(2, x, row);
                break;
            case Item::kChecks:
                place_check(l.check_box1, x, row);
                place_check(l.check_box3, x + w.check + kRowGap, row);
                break;
            case Item::kCheck1:
                place_check(l.check_box1, x, row);
                break;
            case Item::kCheck3:
                place_check(l.check_box3, x, row);
                break;
            case Item::kButtons:
                place_button(l.buttons[0], x, row);
                place_button(l.buttons[1], x + w.button + kRowGap, row);
                break;
            case Item::kButton1:
                place_button(l.buttons[0], x, row);
                break;
            case Item::kButton2:
                place_button(l.buttons[1], x, row);
                break;
        }
        x += item_width + kRowGap;
    }
    l.rows = row + 1;
    l.height = 2 * kRowPad + l.rows * m.pitch;
    return l;
}

// The designed band: every control in one band of kStripHeight, gaps shrunk as needed.
StripPlan PlanBand(int width, const StripNeeds& needs) {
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
        l.labels[i] = {x[k], 20, 0, kLabelLineHeight};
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

}  // namespace

StripPlan PlanStrip(int width, const StripNeeds& needs, Pointer pointer) {
    if (pointer == Pointer::kCoarse || width < MinimumStripWidth(needs))
        return PlanRows(width, needs, pointer);
    return PlanBand(width, needs);
}

bool BandHoldsTexts(const StripNeeds& needs) {
    // The second check box keeps its designed width at the design width; it is the narrower.
    return std::all_of(needs.labels.begin(), needs.labels.end(),
                       [](int n) { return n + kLabelToField <= kLabelSlot; }) &&
           needs.check_box <= kCheckBoxWidth3 && needs.buttons[0] <= kButtonWidth &&
           needs.buttons[1] <= kButtonWidth;
}

StripPlan PlanStripWholeTexts(int width, const StripNeeds& needs, Pointer pointer) {
    if (!BandHoldsTexts(needs)) return PlanRows(width, needs, pointer);
    return PlanStrip(width, needs, pointer);
}

int MinimumStripWidth(const StripNeeds& needs) {
    return Least(Spans(needs, true));
}

int NarrowestStripWidth(const StripNeeds& needs, Pointer pointer) {
    const RowWidths w = RowWidthsOf(needs, RowMetricsFor(pointer));
    return 2 * kRowMargin + std::max({w.field, w.check, w.button});
}

}  // namespace kurvolant
