#include "export/picture_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

namespace kurvolant {
namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class PictureFileTest : public testing::Test {
protected:
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_F(PictureFileTest, WritesTheWholeFileAndReplacesAnOldOne) {
    const QString path = dir.filePath("bild.png");
    Write(path, "old contents, longer than the new ones");
    EXPECT_EQ(WriteFileAtomically(path, "new"), QString());
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Entries(), QStringList{"bild.png"});
}

// Tests run as root, which ignores permissions: these paths fail for root too.
TEST_F(PictureFileTest, AFolderThatCannotHoldTheFileGivesTheSystemsReason) {
    Write(dir.filePath("plain-file"), "x");
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("missing/bild.png"), "No such file or directory"},
        {dir.filePath("plain-file/bild.png"), "Not a directory"},
    };
    for (const auto& c : cases) {
        const QString reason = WriteFileAtomically(c.path, "data");
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_EQ(Entries(), QStringList{"plain-file"});
}

// A write that fails half-way, as on a full disk: a file-size limit stops it for root too.
TEST_F(PictureFileTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoRemains) {
    const QString path = dir.filePath("bild.png");
    const QByteArray old = "the picture saved before";
    Write(path, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = WriteFileAtomically(path, QByteArray(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(reason.contains("File too large")) << reason.toStdString();
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(Entries(), QStringList{"bild.png"});
}

TEST(EncodePngTest, KeepsEveryPixel) {
    QImage image(37, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 50, x ^ y));
    QImage back;
    ASSERT_TRUE(back.loadFromData(EncodePng(image), "PNG"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace
}  // namespace kurvolant
