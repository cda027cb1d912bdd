#pragma once
// Rasterised texts, kept so that a text drawn again costs a copy of its pixels, not a layout.
// Masks are exactly the pixels QPainter sets for the text in a font without antialiasing.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>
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
    // The mask of text in font; made on first use.
    const GlyphMask& Get(const QFont& font, QStringView text);

private:
    std::unordered_map<QString, GlyphMask> masks_;
};

}  // namespace kurvolant
