/*
 * Steps in where a style draws primitives: the focus frame is painted here outright, outlined
 * controls go to the base style with a changed window colour, and everything else passes through
 * untouched.
 */
#include "window/strip_style.h"

#include <QPainter>
#include <QStyleOption>

namespace kurvolant {

QColor FocusColour() {
    // Divides the HSV value by 1.25: the blue part falls from 160 to 128.
    return kHighlight.darker(125);
}

void StripStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_FrameFocusRect:
            painter->save();
            painter->setPen(QPen(FocusColour(), 1));
            painter->setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's width and height, so
            // without the adjustment the right and bottom lines would fall outside.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        case PE_FrameLineEdit:
        case PE_PanelLineEdit:
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel:
        case PE_PanelButtonTool:
        case PE_FrameButtonTool:
        case PE_IndicatorCheckBox: {
            // The option's own palette, changed for this call: a copy of the base class
            // would lose the fields of the option's real type.
            auto* changed = const_cast<QStyleOption*>(option);
            // The option belongs to the caller, who may draw more with it, so its palette is put
            // back afterwards.
            const QPalette kept = changed->palette;
            changed->palette.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA0));
            QProxyStyle::drawPrimitive(element, changed, painter, widget);
            changed->palette = kept;
            return;
        }
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

}  // namespace kurvolant
