#pragma once
// The frame's SVG document as a QByteArray, its letters placed by the baked letters' ascent.

#include <QByteArray>

#include "draw/svg_writer.h"

namespace kurvolant {

// WriteSvg with the ascent of the font the frames' letters come from.
QByteArray WriteSvg(const Scene& scene);

}  // namespace kurvolant
