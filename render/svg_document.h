#pragma once
// The frame's SVG document with the desktop's letter metrics.

#include <QByteArray>

#include "draw/svg_writer.h"

namespace kurvolant {

// WriteSvg with the ascent of the surface font on this machine. Needs a QGuiApplication.
QByteArray WriteSvg(const Scene& scene);

}  // namespace kurvolant
