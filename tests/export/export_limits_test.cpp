// The export against the limits a user or a system sets, and a FIFO at the target: each ends
// with one line and exit 1 and leaves the old file as it was, or writes as asked; none kills
// the program, hangs it or lets Qt abort.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/export/program_child.h"
#include "tests/support/small_disk.h"

namespace kurvolant {
namespace {

namespace fs = std::filesystem;

class ExportLimitsTest : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/kurvolant-limits.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove(dir + ".err");
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    test::Ended Export(std::vector<std::string> args, const std::function<void()>& in_child = {}) {
        args.insert(args.begin(), {KURVOLANT_PROGRAM, "--export"});
        return test::RunChild(args, dir + ".err", in_child);
    }

    std::string dir;
};

// ulimit -f: the write fails with EFBIG, said as "File too large", instead of SIGXFSZ killing
// the program without a word (exit 153).
TEST_F(ExportLimitsTest, AFileSizeLimitIsReportedAndKeepsTheOldFile) {
    for (const char* name : {"bild.png", "bild.svg", "roll.gif"}) {
        SCOPED_TRACE(name);
        std::ofstream(Path(name)) << "the old file";
        const test::Ended r = Export({Path(name), "--ticks", "30"}, [] {
            const rlimit small{2000, 2000};
            setrlimit(RLIMIT_FSIZE, &small);
        });
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "kurvolant: cannot write " + Path(name) + ": File too large\n");
        EXPECT_EQ(test::ReadFile(Path(name)), "the old file");
        EXPECT_EQ(test::Entries(dir), std::vector<std::string>{name});
        fs::remove(Path(name));
    }
}

// Too few free descriptors for Qt: one line and exit 1 before it starts, for the export and the
// window alike, instead of Qt's messages and an abort.
TEST_F(ExportLimitsTest, TooFewFreeDescriptorsAreOneLine) {
    const struct {
        int free;
        bool window;
    } cases[] = {{4, false}, {6, false}, {31, false}, {4, true}, {31, true}, {32, false}};
    for (const auto& c : cases) {
        const int free = c.free;  // a plain variable: clang 14 captures no structured binding
        const bool window = c.window;
        SCOPED_TRACE(std::to_string(free) + (window ? " free, window" : " free, export"));
        std::vector<std::string> argv{KURVOLANT_PROGRAM};
        if (!window) argv.insert(argv.end(), {"--export", Path("bild.png")});
        const test::Ended r = test::RunChild(argv, dir + ".err", [free] {
            // 0, 1 and 2 stay open; nothing else is inherited.
            close_range(3, ~0U, 0);
            const rlimit few{rlim_t(3 + free), rlim_t(3 + free)};
            setrlimit(RLIMIT_NOFILE, &few);
        });
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        if (free == 32) {  // enough: the export is done, and says nothing
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(fs::exists(Path("bild.png")));
            fs::remove(Path("bild.png"));
            continue;
        }
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "kurvolant: too few free file descriptors: " + std::to_string(free) +
                             " of the 32 needed (see ulimit -n)\n");
        EXPECT_FALSE(fs::exists(Path("bild.png")));
    }
}

// A FIFO of our own at the target is opened without waiting: with no reader that is one line
// at once, not a program that waits for good; with one, the picture goes to it.
TEST_F(ExportLimitsTest, AFifoWithoutAReaderIsOneLineAndWithOneIsWritten) {
    const std::string fifo = Path("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader" : "no reader");
        const int read_end = reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const test::Child child =
            test::StartChild({KURVOLANT_PROGRAM, "--export", fifo, "--ticks", "5"}, dir + ".err");
        bool waited = false;
        while (!test::HasEnded(child.pid)) {
            if (!reader && test::WaitsForFifoPartner(child.pid)) {
                // It waits for a reader that never comes: give it one, so the test can end.
                waited = true;
                const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                (void)test::WaitChild(child);
                close(unblock);
                break;
            }
            usleep(1000);
        }
        if (waited) {
            ADD_FAILURE() << "the export waited for a reader of the FIFO";
            continue;
        }
        const test::Ended r = test::WaitChild(child);
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        if (reader) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
            char head[8] = {};
            EXPECT_EQ(read(read_end, head, sizeof head), 8);
            EXPECT_EQ(std::string(head + 1, 3), "PNG");
            close(read_end);
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err,
                      "kurvolant: cannot write " + fifo + ": no program reads from the pipe\n");
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A picture into a folder that is not there fails before anything is rendered: held to an
// address space its frame does not fit in, the program names the folder, not the frame.
TEST_F(ExportLimitsTest, AMissingFolderFailsBeforeRendering) {
#ifdef KURVOLANT_SANITIZED
    GTEST_SKIP() << "the sanitizers' runtime needs more address space than the limit leaves";
#endif
    const std::string target = Path("missing/bild.png");
    // 1000 MiB: the program starts; a 4096x4096 frame at scale 4 (1 GiB) cannot be had.
    const test::Ended r = Export({target, "--size", "4096x4096", "--scale", "4"}, [] {
        const rlimit space{rlim_t(1000) << 20, rlim_t(1000) << 20};
        setrlimit(RLIMIT_AS, &space);
    });
    EXPECT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "kurvolant: cannot write " + target + ": No such file or directory\n");
    EXPECT_TRUE(test::Entries(dir).empty());
}

}  // namespace
}  // namespace kurvolant
