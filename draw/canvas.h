#pragma once
// A drawing surface over a pixel image with the pixel rules of a classic GDI device context:
// no antialiasing, right and bottom edges of rectangles and ellipses excluded, line end points
// excluded, hatches anchored at the image's top-left corner.

#include <cstdint>
#include <span>
#include <string_view>

#include "draw/glyph_mask.h"
#include "draw/letters.h"
#include "draw/pixel_image.h"
#include "geometry/points.h"

namespace kurvolant {

// Colours as 0x00BBGGRR (blue in the high byte).
using Color = std::uint32_t;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clWindowText = clBlack;

// The pixel value (0xFFRRGGBB) of a colour.
constexpr std::uint32_t ToRgb32(Color c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear, FDiagonal };
// A hatched brush draws a line every this many pixels (at scale 1) ...
inline constexpr int kHatchPeriod = 8;
// ... and at any scale leaves at least 3 pixels between its 1-pixel lines: closer lines would
// merge into a checkerboard, a grey tone in place of a hatch.
inline constexpr int kMinHatchPeriod = 4;

// A white image of w x h pixels; null when it cannot be allocated.
PixelImage NewFrameImage(int w, int h);

// The pixel size of a new surface's font (one-character marker letters), at scale 1.
inline constexpr int kSurfaceFontPixels = 11;

// Coordinates are the image's own pixels. Sizes (pen width, hatch spacing and line, font) are
// given for 1 pixel per unit and drawn scale times as large: a length n becomes n * scale
// rounded half up (at least 1 for pens, the hatch line and the font, at least kMinHatchPeriod
// for the hatch spacing), the same rule for every stroke of a frame so that lines keep one
// width.
class Canvas {
public:
    // Draws into image; letters give the texts' pixels. Both must outlive the canvas.
    Canvas(PixelImage& image, double scale, Letters& letters);

    // Drawing operations (all but Draw) change only pixels inside clip; each pixel there gets
    // exactly the value it gets without a clip.
    void SetClip(const Rect& clip);
    void ClearClip();

    // A length of the 1-pixel design in this canvas's pixels, rounded half up.
    int Scaled(double length) const;
    double Scale() const { return scale_; }

    void SetPenColor(Color c) { pen_color_ = c; }
    void SetPenStyle(PenStyle s) { pen_style_ = s; }
    void SetPenWidth(int w);
    // The pen's width in pixels; a pen at p covers p - width / 2 ... p - width / 2 + width - 1.
    int PenWidth() const { return pen_width_; }
    // Setting a colour while the brush is clear makes it solid.
    void SetBrushColor(Color c);
    void SetBrushStyle(BrushStyle s) { brush_style_ = s; }
    // The font's pixel size as designed; it is drawn scaled.
    void SetFontPixels(int pixels);
    // The font's pixel size as drawn.
    int FontPixels() const { return font_pixels_; }

    // Filled with the brush, outlined with the pen; covers x1..x2-1, y1..y2-1. Without a pen
    // the fill is one pixel smaller in each direction.
    void Rectangle(int x1, int y1, int x2, int y2);
    // The ellipse inscribed in the same box, with the same rules.
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A line from the current position, end point excluded; the current position moves there.
    void LineTo(int x, int y);
    // Closed polygon, filled with the brush (alternate rule), outlined through every vertex.
    void Polygon(std::span<const TPoint> points);
    // Text with its top-left corner at (x, y), in the surface font and clWindowText;
    // transparent behind it while the brush is clear. Letters follow each other by their
    // advances.
    void TextOut(int x, int y, std::string_view text);
    void TextOut(int x, int y, char letter) { TextOut(x, y, std::string_view(&letter, 1)); }
    // A text's mask with its cell's top-left corner at (x, y), by the rules of TextOut.
    void DrawMask(int x, int y, const GlyphMask& mask);
    // Copies image with its top-left corner at (x, y).
    void Draw(int x, int y, const PixelImage& image);

private:
    // The pen's line from (x0, y0) to (x1, y1), end point excluded; the position is left alone.
    void DrawLine(int x0, int y0, int x1, int y1);
    void FillPolygon(std::span<const TPoint> points);
    int HatchPeriod() const;
    int HatchLine() const;

    PixelImage& image_;
    Rect clip_;
    double scale_;
    Letters& letters_;
    Color pen_color_ = clBlack;
    PenStyle pen_style_ = PenStyle::Solid;
    int pen_width_ = 1;
    Color brush_color_ = clWhite;
    BrushStyle brush_style_ = BrushStyle::Solid;
    int font_pixels_ = kSurfaceFontPixels;
    int pos_x_ = 0;
    int pos_y_ = 0;
};

}  // namespace kurvolant
