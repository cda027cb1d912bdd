#pragma once
// A scene as an SVG 1.1 document in logical pixels that looks like the pass's frame: hatched
// ground band, ground line, the ellipse as an exact ellipse, the trace as one polyline through
// its unrounded points, spoke and lettered markers.

#include <QByteArray>

#include "render/scene.h"

namespace kurvolant {

// UTF-8 text of the document. Needs a QGuiApplication (the letters' font metrics).
QByteArray WriteSvg(const Scene& scene);

}  // namespace kurvolant
