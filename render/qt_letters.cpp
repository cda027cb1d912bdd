/*
 * Sets up the surface font and looks up letter masks in it, with a small table of pointers in
 * front of the glyph cache so that repeated letters skip building a QString.
 */
#include "render/qt_letters.h"

#include <QString>
#include <QStringList>

#include "draw/frame_style.h"

namespace kurvolant {

QFont DefaultSurfaceFont() {
    QStringList families;
    for (const std::string_view family : kLetterFamilies)
        families << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kSurfaceFontPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

const GlyphMask& QtLetters::Get(char letter, int pixel_size) {
    // The table is indexed by letter alone, so its pointers hold for one size and must go when the
    // size changes.
    if (pixel_size != last_size_) {
        last_.fill(nullptr);
        last_size_ = pixel_size;
        font_.setPixelSize(pixel_size);
    }
    // Without the cast, a letter above 127 could be a negative index.
    const GlyphMask*& mask = last_[static_cast<unsigned char>(letter)];
    // The cache's masks stay where they are while it lives.
    if (!mask) mask = &glyphs_.Get(font_, QString(QChar::fromLatin1(letter)));
    return *mask;
}

}  // namespace kurvolant
