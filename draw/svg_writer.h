#pragma once
// A scene as an SVG 1.1 document in logical pixels that looks like the pass's frame: hatched
// ground band, ground line, the ellipse as an exact ellipse, the trace as one polyline through
// its unrounded points, spoke and lettered markers.

#include <string>

#include "draw/scene.h"

namespace kurvolant {

// UTF-8 text of the document. A marker letter's baseline lies letter_ascent below the top of
// its cell: the ascent of the font the frame's letters come from, at kSurfaceFontPixels.
std::string WriteSvg(const Scene& scene, int letter_ascent);

}  // namespace kurvolant
