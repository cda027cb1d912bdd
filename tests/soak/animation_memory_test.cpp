// Recording streams its frames: the peak resident size of a recording does not grow with its
// length. Each recording runs in a process of its own (kurvolant_record_probe), so that each
// peak is its own.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kurvolant {
namespace {

// The probe's peak resident size in kB after recording ticks ticks into file.
long PeakKilobytes(const QString& file, int ticks) {
    QProcess p;
    p.start(KURVOLANT_RECORD_PROBE, {file, "--ticks", QString::number(ticks)});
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

INSTANTIATE_TEST_SUITE_P(Formats, AnimationMemory, testing::Values("gif", "mp4", "webm"));

}  // namespace
}  // namespace kurvolant
