#pragma once
// The application icon: an orange, faceted five-pointed star drawn by our own code.

#include <QIcon>
#include <QImage>

namespace kurvolant {

// 64 x 64, Format_ARGB32_Premultiplied, transparent around the star.
QImage MakeStarIcon();

// The window and application icon built from MakeStarIcon().
QIcon AppIcon();

}  // namespace kurvolant
