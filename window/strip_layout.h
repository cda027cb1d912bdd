#pragma once
// Where the control strip's controls go for a given strip width. At the design width (1006) and
// wider: the designed positions exactly. Narrower: the gaps between the groups shrink first, then
// the spare room of the controls (label space, check box and button widths) down to what their
// texts need; the rows stay. Too narrow for that, the two buttons go one above the other in one
// column, as the two check boxes are.

#include <QPoint>
#include <QRect>
#include <array>

namespace kurvolant {

// Widths the controls' texts need (their size hints).
struct StripNeeds {
    std::array<int, 3> labels;  // "Halbachse a", "Halbachse b", "Verschiebung"
    int check_box;              // the wider of the two check boxes
    std::array<int, 2> buttons;
};

struct StripLayout {
    std::array<QPoint, 3> labels;  // top-left; a label sizes itself to its text
    std::array<QRect, 3> edits;
    std::array<QRect, 3> updowns;
    QRect check_box1;
    QRect check_box3;
    std::array<QRect, 2> buttons;
};

inline constexpr int kStripDesignWidth = 1006;
inline constexpr int kStripHeight = 63;

// Every control inside [0, width) when width >= MinimumStripWidth(needs).
StripLayout LayOutStrip(int width, const StripNeeds& needs);

// The narrowest strip that holds every control with small gaps between them.
int MinimumStripWidth(const StripNeeds& needs);

}  // namespace kurvolant
