#include "render/glyph_cache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace kurvolant {

namespace {

GlyphMask Rasterise(const QFont& font, const QString& text) {
    GlyphMask mask;
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(font, &probe);
    mask.advance = fm.horizontalAdvance(text);
    mask.height = fm.height();
    mask.extent = Rect{0, 0, mask.advance, mask.height};
    // Glyphs may reach beyond their cell (bearings, accents): a margin of a cell height on all
    // sides catches every pixel they set.
    const int pad = mask.height + 2;
    QImage image(mask.advance + 2 * pad, mask.height + 2 * pad, QImage::Format_RGB32);
    if (image.isNull()) return mask;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(pad, pad + fm.ascent()), text);
    }
    const QRgb white = QColor(Qt::white).rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (row[x] == white) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < image.width() && row[x] != white) ++x;
            mask.runs.push_back({y - pad, x0 - pad, x - 1 - pad});
            mask.extent = mask.extent.United(Rect{x0 - pad, y - pad, x - x0, 1});
        }
    }
    return mask;
}

}  // namespace

const GlyphMask& GlyphCache::Get(const QFont& font, QStringView text) {
    // Fonts that compare equal draw alike; their key is built once, not on every call.
    if (!masks_ || !(font == font_)) {
        masks_ = &fonts_[font.key()];  // nodes stay where they are when the table grows
        font_ = font;
    }
    auto it = masks_->find(text);
    if (it == masks_->end()) {
        const QString owned = text.toString();
        it = masks_->emplace(owned, Rasterise(font, owned)).first;
    }
    return it->second;
}

}  // namespace kurvolant
