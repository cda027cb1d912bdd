/*
 * Checks a star icon by its pixels: its colours and transparency, its facets, and its agreement
 * with an SVG form and with the files a separate command line tool writes. MakeStarIcon is the
 * yardstick for nearly every comparison; the tests on the 64-pixel picture come first and pin down
 * what it must look like. Pictures drawn by the same code must match exactly once their formats
 * agree, while a rescaled or SVG-rendered one is judged by counting pixels beyond a tolerance. The
 * tests share no state: each draws its pictures afresh, and those that run the tool use a
 * temporary folder of their own.
 */
#include "icon/star_icon.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace kurvolant {

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class StarIconTest : public QObject {
    Q_OBJECT

private slots:
    void IsA64PixelOrangeStarOnTransparency();
    void HasLitAndShadedFacets();
    void IconCarriesThePicture();
    void ToolWritesTheSamePictureAsPng();
    void EverySizeIsTheSameStarScaled();
    void SvgDrawsTheSameStar_data();
    void SvgDrawsTheSameStar();
    void ToolWritesEveryMember_data();
    void ToolWritesEveryMember();
    void SizesMatchTheBuildsIconSet();
};

namespace {

// How many pixels of two same-sized pictures differ by more than tolerance in any channel
// (alpha included, colours premultiplied).
int DifferingPixels(const QImage& a, const QImage& b, int tolerance) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // The largest single channel difference decides, not the sum: differences of 3, 10, 0
            // and 25 give 25, which counts at tolerance 24 but not at 25.
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > tolerance) ++differing;
        }
    }
    return differing;
}

QImage RenderSvg(const QByteArray& svg, int size) {
    QSvgRenderer renderer(svg);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the places the SVG leaves blank
    // would compare at random.
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

}  // namespace

void StarIconTest::IsA64PixelOrangeStarOnTransparency() {
    const QImage star = MakeStarIcon();
    QCOMPARE(star.size(), QSize(64, 64));
    QCOMPARE(star.format(), QImage::Format_ARGB32_Premultiplied);
    // The two lists combine to 36 samples, a 3 by 3 block in each corner.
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
    // Starts at the largest possible sum, 765, so the first opaque pixel sets both bounds. With no
    // opaque pixel the difference stays at -765 and the test fails.
    int darkest = 255 * 3;
    int lightest = 0;
    for (int y = 0; y < star.height(); ++y) {
        for (int x = 0; x < star.width(); ++x) {
            const QColor c = star.pixelColor(x, y);
            // Partly covered pixels on the outline are skipped, so that only solid facet colours
            // enter the range.
            if (c.alpha() != 255) continue;
            QVERIFY2(c.red() >= c.green() && c.green() >= c.blue(), qPrintable(c.name()));
            darkest = std::min(darkest, c.red() + c.green() + c.blue());
            lightest = std::max(lightest, c.red() + c.green() + c.blue());
        }
    }
    QVERIFY2(lightest - darkest >= 150, qPrintable(QString("%1..%2").arg(darkest).arg(lightest)));

    // The two halves of the top point, either side of its ridge, differ in shade.
    const QColor left = star.pixelColor(29, 20);
    const QColor right = star.pixelColor(35, 20);
    QCOMPARE(left.alpha(), 255);
    QCOMPARE(right.alpha(), 255);
    // The absolute difference leaves open which half is the lit one.
    QVERIFY2(std::abs(left.lightness() - right.lightness()) >= 20,
             qPrintable(left.name() + " " + right.name()));
}

void StarIconTest::IconCarriesThePicture() {
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    // QImage equality also demands equal formats, and a pixmap may come back in another, hence the
    // conversion.
    QCOMPARE(icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             MakeStarIcon());
}

void StarIconTest::ToolWritesTheSamePictureAsPng() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kurvolant.png");
    // execute waits for the tool and returns its exit code, or a negative value if it cannot start
    // or crashes, so a tool that never ran fails here too.
    QCOMPARE(QProcess::execute(MAKE_ICON_PATH, {path}), 0);
    QImage written(path, "PNG");
    QVERIFY(!written.isNull());
    // PNG holds straight alpha; compare in that form, where the round trip is exact.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
             MakeStarIcon().convertToFormat(QImage::Format_ARGB32));

    QCOMPARE(QProcess::execute(MAKE_ICON_PATH, {}), 2);
    // The folder "missing" does not exist, so the file cannot be created: code 1 is a failed
    // write, as against 2 for wrong arguments.
    QVERIFY(QProcess::execute(MAKE_ICON_PATH, {dir.filePath("missing/kurvolant.png")}) == 1);
}

// Each size shows the 64-pixel design scaled: transparent corners, an opaque orange centre, and
// the large picture shrunk to 64 pixels nearly equal to the 64-pixel one.
void StarIconTest::EverySizeIsTheSameStarScaled() {
    for (int size : kIconSizes) {
        const QImage star = MakeStarIcon(size);
        QCOMPARE(star.size(), QSize(size, size));
        QCOMPARE(star.format(), QImage::Format_ARGB32_Premultiplied);
        const int last = size - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last),
                                    QPoint(last, last), QPoint(size / 2, last)}) {
            QCOMPARE(qAlpha(star.pixel(corner)), 0);
        }
        const QColor centre = star.pixelColor(size / 2, size / 2);
        QCOMPARE(centre.alpha(), 255);
        QVERIFY2(centre.red() > centre.green() && centre.green() > centre.blue(),
                 qPrintable(QString::number(size) + " " + centre.name()));
    }
    const QImage shrunk =
        MakeStarIcon(256).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling from 256 blends about 4 by 4 pixels into one, so edges may shift in shade; up
    // to 64 of the 4096 pixels may differ by more than 48.
    const int differing = DifferingPixels(shrunk, MakeStarIcon(64), 48);
    QVERIFY2(differing <= 64, qPrintable(QString::number(differing)));
}

void StarIconTest::SvgDrawsTheSameStar_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("64") << 64;
    QTest::newRow("256") << 256;
}

// Another renderer, so only antialiasing may differ: a thin seam of pixels at most.
void StarIconTest::SvgDrawsTheSameStar() {
    QFETCH(int, size);
    const QByteArray svg = StarSvg().toUtf8();
    QVERIFY(QSvgRenderer(svg).isValid());
    const QImage rendered = RenderSvg(svg, size);
    const QImage painted = MakeStarIcon(size);
    QCOMPARE(DifferingPixels(rendered, painted, 24), 0);
    // The allowance grows with the side, as an outline does, not with the area: 128 of 4096 pixels
    // at 64, 512 of 65536 at 256.
    QVERIFY(DifferingPixels(rendered, painted, 2) <= size * 2);
}

void StarIconTest::ToolWritesEveryMember_data() {
    QTest::addColumn<QStringList>("args");  // %1 is the output folder
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("size");  // 0: the SVG, -1: nothing written
    QTest::newRow("16") << QStringList{"%1/i.png", "16"} << 0 << 16;
    QTest::newRow("256") << QStringList{"%1/i.png", "256"} << 0 << 256;
    QTest::newRow("svg") << QStringList{"%1/i.svg"} << 0 << 0;
    QTest::newRow("svg with size") << QStringList{"%1/i.svg", "16"} << 2 << -1;
    QTest::newRow("size 0") << QStringList{"%1/i.png", "0"} << 2 << -1;
    QTest::newRow("size text") << QStringList{"%1/i.png", "big"} << 2 << -1;
    QTest::newRow("size too large") << QStringList{"%1/i.png", "1025"} << 2 << -1;
    QTest::newRow("svg nowhere") << QStringList{"%1/missing/i.svg"} << 1 << -1;
}

void StarIconTest::ToolWritesEveryMember() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(int, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QFETCH made a local copy, so filling in the folder leaves the table row untouched.
    args[0] = args[0].arg(dir.path());
    QCOMPARE(QProcess::execute(MAKE_ICON_PATH, args), code);
    if (size < 0) {
        // A refused or failed run must leave no file behind.
        QVERIFY(!QFile::exists(args[0]));
    } else if (size == 0) {
        QFile file(args[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), StarSvg());
    } else {
        QCOMPARE(QImage(args[0], "PNG").convertToFormat(QImage::Format_ARGB32),
                 MakeStarIcon(size).convertToFormat(QImage::Format_ARGB32));
    }
}

// The build installs one file per size from its own list; the window's icon uses this one.
void StarIconTest::SizesMatchTheBuildsIconSet() {
    QStringList sizes;
    for (int size : kIconSizes) sizes << QString::number(size);
    // Compared as text, so order counts and no spaces are allowed: 16 then 32 would read "16,32".
    QCOMPARE(sizes.join(','), QString(ICON_SIZES));
}

}  // namespace kurvolant

// Creates the application object before the tests run, which QPixmap needs.
QTEST_MAIN(kurvolant::StarIconTest)
#include "star_icon_test.moc"
