#pragma once
// The control strip's layout (layout/strip_plan.h) in Qt's geometry types, for the window.

#include <QPoint>
#include <QRect>
#include <array>

#include "layout/strip_plan.h"

namespace kurvolant {

struct StripLayout {
    std::array<QPoint, 3> labels;  // top-left; a label sizes itself to its text
    std::array<QRect, 3> edits;
    std::array<QRect, 3> updowns;
    QRect check_box1;
    QRect check_box3;
    std::array<QRect, 2> buttons;
    int height = kStripHeight;  // the strip's own height: more than the band's in rows
};

// PlanStrip(width, needs) as QRects.
StripLayout LayOutStrip(int width, const StripNeeds& needs);

// The same while the texts fit the band as their German sources (german: what those need), which
// it was designed for, do; texts that need more room than their German and than the design gives
// (another language's) are kept whole in rows instead (PlanStripWholeTexts).
StripLayout LayOutStrip(int width, const StripNeeds& needs, const StripNeeds& german);

}  // namespace kurvolant
