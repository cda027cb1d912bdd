// The baked marker letters against Qt: each table entry must be exactly what QPainter draws,
// without antialiasing, with the pinned font file at its pixel size (text cell, pixels and
// extent), and, where the system's surface font is that same font, what QtLetters draw from it.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "draw/baked_letters.h"
#include "draw/canvas.h"
#include "render/qt_letters.h"

namespace kurvolant {
namespace {

// A letter as QPainter draws it in font, in an image with a margin of pad pixels around its
// text cell; and the same area with the mask's pixels set, for comparison.
std::span<const BakedRun> Runs(const BakedGlyph& g) {
    return BakedRunTable().subspan(static_cast<std::size_t>(g.first_run),
                                   static_cast<std::size_t>(g.run_count));
}

struct Drawn {
    int pad;
    QImage qt, baked;
};

Drawn DrawBoth(const QFont& font, const BakedGlyph& g) {
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(font, &probe);
    const QString text(QChar::fromLatin1(g.letter));
    const int pad = fm.height() + 2;
    const int w = fm.horizontalAdvance(text) + 2 * pad, h = fm.height() + 2 * pad;
    Drawn d{pad, QImage(w, h, QImage::Format_RGB32), QImage(w, h, QImage::Format_RGB32)};
    d.qt.fill(Qt::white);
    d.baked.fill(Qt::white);
    {
        QPainter painter(&d.qt);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(pad, pad + fm.ascent()), text);
    }
    for (const BakedRun& r : Runs(g)) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const int px = x + pad, py = r.y + pad;
            if (px >= 0 && py >= 0 && px < w && py < h) d.baked.setPixel(px, py, 0xFF000000u);
        }
    }
    return d;
}

// Differences between the entry and what Qt draws in font; empty when they agree.
std::string Compare(const QFont& font, const BakedGlyph& g) {
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(font, &probe);
    const QString text(QChar::fromLatin1(g.letter));
    std::string diff;
    if (g.advance != fm.horizontalAdvance(text) || g.height != fm.height()) {
        diff += "cell " + std::to_string(g.advance) + "x" + std::to_string(g.height) + ", Qt " +
                std::to_string(fm.horizontalAdvance(text)) + "x" + std::to_string(fm.height()) +
                "; ";
    }
    const Drawn d = DrawBoth(font, g);
    // The extent: Qt's text cell and every pixel it sets.
    int differ = 0, left = 0, top = 0;
    int right = fm.horizontalAdvance(text) - 1, bottom = fm.height() - 1;
    for (int y = 0; y < d.qt.height(); ++y) {
        for (int x = 0; x < d.qt.width(); ++x) {
            const bool set = d.qt.pixel(x, y) != QColor(Qt::white).rgb();
            differ += set != (d.baked.pixel(x, y) != QColor(Qt::white).rgb());
            if (!set) continue;
            left = std::min(left, x - d.pad);
            top = std::min(top, y - d.pad);
            right = std::max(right, x - d.pad);
            bottom = std::max(bottom, y - d.pad);
        }
    }
    if (differ > 0) diff += std::to_string(differ) + " pixels differ; ";
    if (g.extent_x != left || g.extent_y != top || g.extent_width != right - left + 1 ||
        g.extent_height != bottom - top + 1) {
        diff += "extent differs; ";
    }
    return diff;
}

class BakedLettersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(KURVOLANT_LETTER_FONT));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family_ = families.first();
    }

    // The pinned font at a pixel size, set up as the canvas sets up its surface font.
    static QFont PinnedFont(int pixel_size) {
        QFont font = DefaultSurfaceFont();
        font.setFamilies({family_});
        font.setPixelSize(pixel_size);
        return font;
    }

    // Every entry against Qt's drawing in font(size), and every letter and size there once.
    void ExpectEveryEntryAsQtDraws(QFont (*font)(int)) {
        std::set<std::pair<char, int>> seen;
        for (const BakedGlyph& g : BakedGlyphTable()) {
            EXPECT_TRUE(seen.emplace(g.letter, g.pixel_size).second) << g.letter << g.pixel_size;
            EXPECT_GT(g.run_count, 0) << g.letter << " at " << g.pixel_size;
            EXPECT_EQ(Compare(font(g.pixel_size), g), "") << g.letter << " at " << g.pixel_size;
        }
        for (const char* letter = kBakedLetterSet; *letter; ++letter) {
            for (int size = kMinBakedPixelSize; size <= kMaxBakedPixelSize; ++size)
                EXPECT_EQ(seen.count({*letter, size}), 1u) << *letter << " at " << size;
        }
    }

    static inline QString family_;
};

TEST_F(BakedLettersTest, EveryEntryIsWhatQtDrawsWithThePinnedFont) {
    ASSERT_EQ(family_, "DejaVu Sans") << "cannot load " << KURVOLANT_LETTER_FONT;
    ASSERT_EQ(QFontInfo(PinnedFont(11)).family(), family_);
    ExpectEveryEntryAsQtDraws(&PinnedFont);
    // The SVG places the letters by this ascent: it must be the font's own.
    EXPECT_EQ(QFontMetrics(PinnedFont(kSurfaceFontPixels)).ascent(), kBakedLetterAscent);
}

// Frames drew their letters in the system's surface font (QtLetters) before they were baked:
// where that resolves to the pinned font, as on the machines this is built on, no frame changes.
TEST_F(BakedLettersTest, TheSystemSurfaceFontDrewTheSameMasks) {
    const QString resolved = QFontInfo(DefaultSurfaceFont()).family();
    if (resolved != "DejaVu Sans") {
        GTEST_SKIP() << "the surface font resolves to " << resolved.toStdString()
                     << " here: frames draw other letters than it would";
    }
    QtLetters system;
    BakedLetters baked;
    for (const char* letter = kBakedLetterSet; *letter; ++letter) {
        for (int size = kMinBakedPixelSize; size <= kMaxBakedPixelSize; ++size) {
            SCOPED_TRACE(::testing::Message() << *letter << " at " << size);
            const GlyphMask& want = system.Get(*letter, size);
            const GlyphMask& got = baked.Get(*letter, size);
            EXPECT_EQ(got.advance, want.advance);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.extent, want.extent);
            EXPECT_TRUE(std::equal(got.runs.begin(), got.runs.end(), want.runs.begin(),
                                   want.runs.end(), [](const auto& p, const auto& q) {
                                       return p.y == q.y && p.x0 == q.x0 && p.x1 == q.x1;
                                   }));
        }
    }
}

}  // namespace
}  // namespace kurvolant
