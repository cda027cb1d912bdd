// A recording whose memory cannot be had: the program, held to a small address space, ends with
// one line and exit 1, and leaves the old file as it was and nothing beside it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kurvolant {
namespace {

struct Result {
    int exit_code = -1;
    QString err;
};

// Runs the program held to address_mib MiB of address space.
Result RunLimited(const QStringList& args, long address_mib) {
    QProcess p;
    p.setChildProcessModifier([address_mib] {
        const rlimit limit{rlim_t(address_mib) << 20, rlim_t(address_mib) << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(KURVOLANT_PROGRAM, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(MemoryLimit, ARecordingWithoutMemoryFailsCleanly) {
    // 1000 MiB: the program and its first frame fit, what comes next does not. At scale 4 a
    // frame is 512 MiB, and the frame slot the encoder reads from fails; at scale 2 libvpx
    // asks for 1.6 GB of its own; x264 at scale 4 fails inside the library, which says so on
    // stderr itself before our line.
    const struct {
        const char* file;
        const char* scale;
        QString last_line;
    } cases[] = {
        {"slot.gif", "4", "kurvolant: not enough memory to record 4096x2048 pixels at scale 4"},
        {"encoder.webm", "2", "kurvolant: not enough memory to record 4096x2048 pixels at scale 2"},
        {"encoder.mp4", "4", "kurvolant: could not encode the animation: libx264: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString target = dir.filePath(c.file);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const Result r = RunLimited(
            {"--export", target, "--size", "4096x2048", "--scale", c.scale, "--ticks", "4"}, 1000);
        EXPECT_EQ(r.exit_code, 1);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(c.last_line)) << r.err.toStdString();
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{c.file});
    }
}

}  // namespace
}  // namespace kurvolant
