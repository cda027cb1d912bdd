#pragma once
// Rasterised texts, kept so that a text drawn again costs a copy of its pixels, not a layout.
// Masks are exactly the pixels QPainter sets for the text in a font without antialiasing.

#include <QFont>
#include <QString>
#include <QStringView>
#include <map>
#include <unordered_map>
#include <vector>

#include "draw/glyph_mask.h"

namespace kurvolant {

class GlyphCache {
public:
    // The mask of text in font; made on first use. Asking in the font of the last call again
    // costs a comparison of fonts, not a font key.
    const GlyphMask& Get(const QFont& font, QStringView text);

private:
    struct ByText {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b) < 0; }
    };
    using Masks = std::map<QString, GlyphMask, ByText>;

    std::unordered_map<QString, Masks> fonts_;  // by QFont::key()
    QFont font_;                                // the font of the last call ...
    Masks* masks_ = nullptr;                    // ... and its masks
};

}  // namespace kurvolant
