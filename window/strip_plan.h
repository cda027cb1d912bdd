#pragma once
// Where the control strip's controls go for a given strip width, in plain C++ (the desktop window
// and the web page share it). At the design width (1006) and wider: the designed positions
// exactly. Narrower: the gaps between the groups shrink first, then the spare room of the
// controls (label space, check box and button widths) down to what their texts need; the rows
// stay. Too narrow for that, the two buttons go one above the other in one column, as the two
// check boxes are.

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

struct StripPlan {
    std::array<StripBox, 3> labels;  // top-left only (size 0); a label sizes itself to its text
    std::array<StripBox, 3> edits;
    std::array<StripBox, 3> updowns;
    StripBox check_box1;
    StripBox check_box3;
    std::array<StripBox, 2> buttons;
};

inline constexpr int kStripDesignWidth = 1006;
inline constexpr int kStripHeight = 63;

// Every control inside [0, width) when width >= MinimumStripWidth(needs).
StripPlan PlanStrip(int width, const StripNeeds& needs);

// The narrowest strip that holds every control with small gaps between them.
int MinimumStripWidth(const StripNeeds& needs);

}  // namespace kurvolant
