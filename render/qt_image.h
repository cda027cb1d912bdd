#pragma once
// The drawing core's pixels and rectangles as Qt's, without copying pixels.

#include <QImage>
#include <QRect>

#include "draw/pixel_image.h"

namespace kurvolant {

// A read-only QImage (Format_RGB32, same device pixel ratio) over image's pixels: image must
// outlive it and all its copies; a copy() or a painter on it gets pixels of its own.
QImage WrapImage(const PixelImage& image);
// A QImage that owns image's pixels from now on.
QImage AdoptImage(PixelImage image);

QRect ToQRect(const Rect& r);

}  // namespace kurvolant
