#include "export/picture_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kurvolant {
namespace {

TEST(EncodePngTest, KeepsEveryPixel) {
    QImage image(37, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 50, x ^ y));
    QImage back;
    ASSERT_TRUE(back.loadFromData(EncodePng(image), "PNG"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

// Qt's names reach the file system in its encoding, not as Latin-1 or UTF-16.
TEST(WritePictureFileTest, WritesUnderANameWithUmlauts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kurve über Grund.svg"));
    EXPECT_FALSE(WritePictureFile(path, "<svg/>"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<svg/>");
}

}  // namespace
}  // namespace kurvolant
