#pragma once
// The application icon: an orange, faceted five-pointed star drawn by our own code. One
// description of the star gives every picture of it, bitmap or scalable.

#include <QIcon>
#include <QImage>
#include <QString>
#include <array>

namespace kurvolant {

// The bitmap sizes of the icon set, in pixels (square).
inline constexpr std::array kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// size x size, Format_ARGB32_Premultiplied, transparent around the star; the star scales with
// size from its 64-pixel design.
QImage MakeStarIcon(int size = 64);

// The same star as an SVG document on a 64-unit square.
QString StarSvg();

// The window and application icon: MakeStarIcon() at every size of kIconSizes.
QIcon AppIcon();

}  // namespace kurvolant
