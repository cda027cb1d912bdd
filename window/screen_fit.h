#pragma once
// Where the window goes on a screen: the client area at the design size when that fits the
// available area together with the frame, else as large as fits, never below a minimum; and the
// frame, title bar included, centred in the available area.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include "layout/strip_plan.h"

namespace kurvolant {

// The part of a screen's available area (logical pixels) that is surely on it at the given
// device pixel ratio: at a fractional ratio the logical edges are rounded and may reach a
// fraction of a pixel beyond the device's, so one logical pixel is given up on each side.
QRect SurelyAvailable(const QRect& available, qreal device_pixel_ratio);

// The client size: design, shrunk in each direction to what the available area leaves inside
// the frame, but not below minimum (a screen too small for that gets a window that does not fit).
QSize FitClientSize(const QRect& available, const QMargins& frame, QSize design, QSize minimum);

// The client size of a window whose control strip (needs) flows into rows when narrow and grows
// upwards, over a drawing area of at least min_paint_height: FitClientSize, the width no less
// than the strip's narrowest, the height no less than the strip at that width over the least
// drawing area.
QSize FitClientSizeWithStrip(const QRect& available, const QMargins& frame, QSize design,
                             const StripNeeds& needs, int min_paint_height);

// The frame's top-left that centres a client of this size with its frame in the available area.
// A frame larger than the area keeps its top-left corner inside it, so the title bar stays
// reachable.
QPoint CentredFramePosition(const QRect& available, const QMargins& frame, QSize client);

}  // namespace kurvolant
