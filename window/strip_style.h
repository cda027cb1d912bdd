#pragma once
// The strip's look where the platform style falls short of the contrast the strip needs: outlines
// and focus frames that show on its light grey, and a selection colour dark enough for white text.

#include <QColor>
#include <QProxyStyle>

namespace kurvolant {

// The selection's and highlight's colour under white text.
inline constexpr QColor kHighlight(0x2A, 0x6D, 0xA0);

// Its darker shade: the style's own focus outline around fields and buttons, and the check
// boxes' focus frame (6.6:1 against the strip).
QColor FocusColour();

// The application's style with outlines and focus frames that show on the strip's light grey.
// Styles draw a control's outline from its window colour (Fusion: that darkened by 40 %), which
// on the strip's grey gives 2:1; from a mid grey it gives at least 3:1. Focus frames are a solid
// line where styles draw a faint tint. Nothing else changes: the controls keep their palettes.
class StripStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace kurvolant
