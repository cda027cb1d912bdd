#pragma once
// The marker letters as Qt draws them in the surface font on this machine: the letters of the
// desktop's frames.

#include <QFont>
#include <array>

#include "draw/letters.h"
#include "render/glyph_cache.h"

namespace kurvolant {

// The surface font at kSurfaceFontPixels: the first installed of kLetterFamilies, unantialiased.
QFont DefaultSurfaceFont();

class QtLetters : public Letters {
public:
    // Masks made with QPainter on first use and kept; needs a QGuiApplication.
    const GlyphMask& Get(char letter, int pixel_size) override;

private:
    GlyphCache glyphs_;
    QFont font_ = DefaultSurfaceFont();
    // The masks asked for at the last pixel size, by letter: a frame asks for few, often.
    int last_size_ = 0;
    std::array<const GlyphMask*, 256> last_{};
};

}  // namespace kurvolant
