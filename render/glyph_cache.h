#pragma once
// Rasterised texts, kept so that a text drawn again costs a copy of its pixels, not a layout.
// Masks are exactly the pixels QPainter sets for the text in a font without antialiasing.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>
#include <map>
#include <unordered_map>
#include <vector>

namespace kurvolant {

// The pixels of one text, relative to the top-left corner of its text cell.
struct GlyphMask {
    struct Run {
        int y, x0, x1;  // x0..x1 inclusive
    };
    int advance = 0;  // width of the text cell
    int height = 0;   // height of the text cell
    QRect extent;     // the cell and every pixel set, which may lie outside it
    std::vector<Run> runs;
};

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
