#pragma once
// Where the control strip's controls go for a given strip width, in plain C++ (the desktop window
// and the web page share it). At the design width (1006) and wider, with a fine pointer: the
// designed positions exactly, in one band of 63 pixels. Narrower: the gaps between the groups
// shrink first, then the spare room of the controls (label space, check box and button widths)
// down to what their texts need; then the two buttons go one above the other in one column, as
// the two check boxes are. Too narrow for one band, or for a coarse pointer (touch), the groups
// flow into rows, left to right, each control at its full size.

#include <array>

namespace kurvolant {

// Widths the controls' texts need (their size hints).
struct StripNeeds {
    std::array<int, 3> labels;  // "Halbachse a", "Halbachse b", "Verschiebung"
    int check_box;              // the wider of the two check boxes
    std::array<int, 2> buttons;
};

// A control's place in the strip: top-left corner and size.
struct StripBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Mouse or pen, or a finger: touch targets are at least kTouchTarget square.
enum class Pointer { kFine, kCoarse };

inline constexpr int kStripDesignWidth = 1006;
inline constexpr int kStripHeight = 63;
inline constexpr int kTouchTarget = 44;
// Height of a label's line of text.
inline constexpr int kLabelLineHeight = 16;

struct StripPlan {
    std::array<StripBox, 3> labels;  // top-left, and the line's height; a label sizes itself to
                                     // its text (width 0)
    std::array<StripBox, 3> edits;
    // A spinner's two buttons: one above the other when the box is taller than wide, else side
    // by side (down on the left, up on the right).
    std::array<StripBox, 3> updowns;
    StripBox check_box1;
    StripBox check_box3;
    std::array<StripBox, 2> buttons;
    int height = kStripHeight;  // the strip's own height
    int rows = 1;               // 1: the designed band
};

// Every control inside [0, width) when width >= NarrowestStripWidth(needs, pointer).
StripPlan PlanStrip(int width, const StripNeeds& needs, Pointer pointer = Pointer::kFine);

// The narrowest strip that holds every control in the one designed band with small gaps.
int MinimumStripWidth(const StripNeeds& needs);

// The narrowest strip that holds every control, in rows: the widest group with its margins.
int NarrowestStripWidth(const StripNeeds& needs, Pointer pointer = Pointer::kFine);

// Whether every text fits its designed room in the band (PlanStrip keeps the designed widths
// whatever the texts need, as the desktop's fixed font does).
bool BandHoldsTexts(const StripNeeds& needs);

// PlanStrip for texts that may outgrow the design (another font, user text spacing): when the
// band cannot hold them, the rows, where every control is as wide as its text.
StripPlan PlanStripWholeTexts(int width, const StripNeeds& needs, Pointer pointer);

}  // namespace kurvolant
