// Recording streams its frames: the peak resident size of a recording does not grow with its
// length, and grows with the frame's size by a few frames' worth. Each recording runs in a process
// of its own (kurvolant_record_probe), so that each peak is its own.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

namespace kurvolant {
namespace {

// The probe's peak resident size in kB after recording ticks ticks into file.
long PeakKilobytes(const QString& file, int ticks, const QStringList& more = {}) {
    QProcess p;
    p.start(KURVOLANT_RECORD_PROBE, QStringList{file, "--ticks", QString::number(ticks)} + more);
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("outcome done")) << out.toStdString();
    const auto m = QRegularExpression(R"(peak_rss_kb (\d+))").match(out);
    EXPECT_TRUE(m.hasMatch()) << out.toStdString();
    return m.captured(1).toLong();
}

class AnimationMemory : public testing::TestWithParam<const char*> {};

TEST_P(AnimationMemory, PeakDoesNotGrowWithTheLength) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QString("roll.") + GetParam());
    const long short_run = PeakKilobytes(file, KURVOLANT_SOAK_TICKS / 10);
    const long long_run = PeakKilobytes(file, KURVOLANT_SOAK_TICKS);
    RecordProperty("peak_kb_short", std::to_string(short_run));
    RecordProperty("peak_kb_long", std::to_string(long_run));
    // Ten times the frames; a single frame held back is 2 MB.
    EXPECT_LT(long_run - short_run, 4096) << short_run << " kB, then " << long_run << " kB";
}

// A larger frame costs a few frames' worth, not the encoders' look-ahead or a thread count
// that follows the machine: at 2000x1000 (8 MB a frame) against 100x100, at most eight frames
// more. WebM is allowed libvpx's own share beside them, which no setting reduces: room for
// 48 bytes of tokens a pixel and reference frames with wide borders, 64 bytes a pixel in all.
// 51 frames: a look-ahead of 25, libvpx's default, would be full.
TEST_P(AnimationMemory, PeakGrowsByAFewFramesWithTheSize) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QString("roll.") + GetParam());
    const long small = PeakKilobytes(file, 100, {"--size", "100x100"});
    const long large = PeakKilobytes(file, 100, {"--size", "2000x1000"});
    const long pixels = 2000 * 1000;
    long bound = 8 * pixels * 4 / 1024;
    if (std::string(GetParam()) == "webm") bound += 64 * pixels / 1024;
    RecordProperty("peak_kb_100x100", std::to_string(small));
    RecordProperty("peak_kb_2000x1000", std::to_string(large));
    EXPECT_LE(large - small, bound) << small << " kB, then " << large << " kB";
}

INSTANTIATE_TEST_SUITE_P(Formats, AnimationMemory, testing::Values("gif", "mp4", "webm"));

}  // namespace
}  // namespace kurvolant
