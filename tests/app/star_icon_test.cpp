/*
 * Checks the 64 by 64 star picture by sampling single pixels: clear corners, an orange centre and
 * facets of different shades. MakeStarIcon is the reference for the rest: the pixmap from AppIcon
 * and the PNG written by the separate icon program must both equal it pixel for pixel. Each test
 * builds its own picture, so they share no state and can run in any order.
 */
#include "app/star_icon.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace kurvolant {

class StarIconTest : public QObject {
    Q_OBJECT

private slots:
    void IsA64PixelOrangeStarOnTransparency();
    void HasLitAndShadedFacets();
    void IconCarriesThePicture();
    void ToolWritesTheSamePictureAsPng();
};

void StarIconTest::IsA64PixelOrangeStarOnTransparency() {
    const QImage star = MakeStarIcon();
    QCOMPARE(star.size(), QSize(64, 64));
    QCOMPARE(star.format(), QImage::Format_ARGB32_Premultiplied);
    // The two lists pair up to a 3 by 3 block in each corner, 36 pixels in all.
    for (int y : {0, 1, 2, 61, 62, 63}) {
        for (int x : {0, 1, 2, 61, 62, 63}) {
            QCOMPARE(qAlpha(star.pixel(x, y)), 0);
        }
    }
    // Between two lower points, below the centre, is outside the star too.
    QCOMPARE(qAlpha(star.pixel(32, 60)), 0);

    const QColor centre = star.pixelColor(32, 32);
    QCOMPARE(centre.alpha(), 255);
    QVERIFY2(centre.red() >= 180 && centre.green() >= 60 && centre.green() <= 215 &&
                 centre.blue() <= 120 && centre.red() > centre.green() &&
                 centre.green() > centre.blue(),
             qPrintable(centre.name()));
}

// Faceted means clearly different orange shades inside the star, not one flat fill.
void StarIconTest::HasLitAndShadedFacets() {
    const QImage star = MakeStarIcon();
    // The start values are the wrong way round on purpose: with no opaque pixel the difference
    // stays 0 - 765, and the check below fails.
    int darkest = 255 * 3;
    int lightest = 0;
    for (int y = 0; y < star.height(); ++y) {
        for (int x = 0; x < star.width(); ++x) {
            const QColor c = star.pixelColor(x, y);
            // Blended edge pixels are skipped, since their low alpha would distort the shade.
            if (c.alpha() != 255) continue;
            QVERIFY2(c.red() >= c.green() && c.green() >= c.blue(), qPrintable(c.name()));
            darkest = std::min(darkest, c.red() + c.green() + c.blue());
            lightest = std::max(lightest, c.red() + c.green() + c.blue());
        }
    }
    // The sums add three channels, so 150 means about 50 levels per channel.
    QVERIFY2(lightest - darkest >= 150, qPrintable(QString("%1..%2").arg(darkest).arg(lightest)));

    // The two halves of the top point, either side of its ridge, differ in shade.
    const QColor left = star.pixelColor(29, 20);
    const QColor right = star.pixelColor(35, 20);
    QCOMPARE(left.alpha(), 255);
    QCOMPARE(right.alpha(), 255);
    QVERIFY2(std::abs(left.lightness() - right.lightness()) >= 20,
             qPrintable(left.name() + " " + right.name()));
}

void StarIconTest::IconCarriesThePicture() {
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    // QImage equality also compares the format, hence the conversion.
    QCOMPARE(icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             MakeStarIcon());
}

void StarIconTest::ToolWritesTheSamePictureAsPng() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kurvolant.png");
    // execute waits for the program and returns its exit code, or a negative value if it cannot
    // start or crashes.
    QCOMPARE(QProcess::execute(MAKE_ICON_PATH, {path}), 0);
    QImage written(path, "PNG");
    QVERIFY(!written.isNull());
    // PNG holds straight alpha; compare in that form, where the round trip is exact.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
             MakeStarIcon().convertToFormat(QImage::Format_ARGB32));

    QCOMPARE(QProcess::execute(MAKE_ICON_PATH, {}), 2);
    // The folder "missing" is never created, so the target cannot be opened.
    QVERIFY(QProcess::execute(MAKE_ICON_PATH, {dir.filePath("missing/kurvolant.png")}) == 1);
}

}  // namespace kurvolant

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(kurvolant::StarIconTest)
#include "star_icon_test.moc"
