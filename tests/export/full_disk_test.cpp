// The export command line on a real, nearly full file system: run inside
// tests/support/in_tmpfs.sh. The file is whole or as it was, the exit code and the one line say
// which, and no temporary file is left.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/small_disk.h"

namespace kurvolant {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Outcome {
    int exit_code = -1;
    QString err;
};

Outcome Export(const std::string& file, const QString& ticks) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(KURVOLANT_PROGRAM, {"--export", QString::fromStdString(file), "--ticks", ticks});
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(FullDiskTest, ExportIsWholeOrLeavesTheOldFile) {
    const std::string disk = test::SmallDiskDir();
    if (disk.empty()) GTEST_SKIP() << "runs inside tests/support/in_tmpfs.sh";
    const std::uint64_t block = test::BlockSize(disk);
    QTemporaryDir roomy;  // outside the small disk
    for (const char* format : {"png", "svg"}) {
        // The old file is an earlier export; the new one is known from a roomy disk.
        const std::string old_file = roomy.filePath("old.").toStdString() + format;
        const std::string new_file = roomy.filePath("new.").toStdString() + format;
        ASSERT_EQ(Export(old_file, "0").exit_code, 0);
        ASSERT_EQ(Export(new_file, "300").exit_code, 0);
        const std::string old_bytes = Read(old_file), new_bytes = Read(new_file);
        ASSERT_GT(new_bytes.size(), block);  // a few KB are too few
        ASSERT_NE(old_bytes, new_bytes);

        for (const test::DiskCase& c : test::kDiskCases) {
            SCOPED_TRACE(std::string(format) + ": " + c.name);
            for (const std::string& name : test::Entries(disk)) {
                std::filesystem::remove(disk + "/" + name);
            }
            const std::string target = disk + "/bild." + format;
            if (c.over_existing) std::ofstream(target, std::ios::binary) << old_bytes;
            ASSERT_TRUE(
                test::LeaveRoom(disk, "fill", test::RoomFor(c.room, new_bytes.size(), block)));

            const Outcome run = Export(target, "300");
            const bool fits = c.room == test::Room::kExactly;
            std::vector<std::string> left = {"fill"};
            if (fits) {
                EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
                EXPECT_FALSE(run.err.contains("cannot write")) << run.err.toStdString();
                EXPECT_TRUE(Read(target) == new_bytes) << Read(target).size() << " bytes";
                left.insert(left.begin(), "bild." + std::string(format));
            } else {
                EXPECT_EQ(run.exit_code, 1);
                // Qt may have put notes of its own before our line.
                const QString line = QString::fromStdString("kurvolant: cannot write " + target +
                                                            ": No space left on device\n");
                EXPECT_TRUE(run.err.endsWith(line)) << run.err.toStdString();
                if (c.over_existing) {
                    EXPECT_TRUE(Read(target) == old_bytes) << Read(target).size() << " bytes";
                    left.insert(left.begin(), "bild." + std::string(format));
                } else {
                    EXPECT_FALSE(std::filesystem::exists(target));
                }
            }
            EXPECT_EQ(test::Entries(disk), left);
        }
    }
}

}  // namespace
}  // namespace kurvolant
