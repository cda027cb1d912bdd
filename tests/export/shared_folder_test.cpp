// The export in folders that other users share or own: a link or a FIFO another user planted,
// and a folder swapped for a link while the file is written. The other users are uids without
// accounts, through setpriv; the test runs as root and is skipped (77) otherwise.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr uid_t kAlice = 61001;    // the user who exports
constexpr uid_t kMallory = 61002;  // another user who plants names
constexpr uid_t kFolderOwner = 61003;

void Put(const std::string& path, const std::string& bytes, uid_t owner, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

void Folder(const std::string& path, uid_t owner, mode_t mode) {
    ASSERT_TRUE(fs::create_directory(path));
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);  // chmod after chown: chown clears the sticky bit
}

class SharedFolderTest : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/kurvolant-shared.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // The export as user (0: root itself).
    test::Child StartExport(uid_t user, const std::vector<std::string>& args) const {
        std::vector<std::string> argv;
        if (user != 0) {
            argv = {"setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
                    "--clear-groups"};
        }
        argv.push_back(KURVOLANT_PROGRAM);
        argv.push_back("--export");
        argv.insert(argv.end(), args.begin(), args.end());
        return test::StartChild(argv, dir + ".err", [] { setenv("HOME", "/nonexistent", 1); });
    }
    test::Ended Export(uid_t user, const std::vector<std::string>& args) const {
        return test::WaitChild(StartExport(user, args));
    }

    std::string dir;
};

// A link at the target in a sticky folder anyone may write is followed only when it is the
// user's own or the folder owner's, as the kernel's protected_symlinks would have it (which is
// off on many systems); else one line and exit 1, and the file it names is left alone. A link
// the user may follow is written through, as cp does, and the file keeps its mode and owner.
TEST_F(SharedFolderTest, APlantedLinkIsNotFollowed) {
    Folder(Path("alice"), kAlice, 0755);
    Folder(Path("root-only"), 0, 0700);
    Folder(Path("tmp"), 0, 01777);  // as /tmp
    Folder(Path("shared"), kFolderOwner, 01777);
    Folder(Path("open"), 0, 0777);  // anyone may write, but not sticky
    const struct {
        const char* what;
        uid_t user;
        const char* link;  // the link written to
        uid_t link_owner;
        const char* file;  // the file it names: alice's or root's own
        uid_t file_owner;
        bool followed;
    } cases[] = {
        {"another user's link, alice", kAlice, "tmp/roll.png", kMallory, "alice/notes.txt", kAlice,
         false},
        {"another user's link, root", 0, "tmp/roll.png", kMallory, "root-only/secret", 0, false},
        {"alice's own link", kAlice, "tmp/roll.png", kAlice, "alice/notes.txt", kAlice, true},
        {"the folder owner's link", kAlice, "shared/roll.png", kFolderOwner, "alice/notes.txt",
         kAlice, true},
        {"root's own link, root", 0, "tmp/roll.png", 0, "root-only/secret", 0, true},
        {"a folder that is not sticky", kAlice, "open/roll.png", kMallory, "alice/notes.txt",
         kAlice, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link = Path(c.link), file = Path(c.file);
        Put(file, "the user's own words", c.file_owner, 0640);
        fs::create_symlink(file, link);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);

        const test::Ended r = Export(c.user, {link});
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(st.st_uid, c.file_owner);
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.followed) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(test::ReadFile(file).substr(1, 3), "PNG");
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "kurvolant: cannot write " + link +
                                 ": refusing to follow a link another user owns in a shared "
                                 "folder\n");
            EXPECT_EQ(test::ReadFile(file), "the user's own words");
        }
        fs::remove(link);
        fs::remove(file);
    }
}

// A FIFO another user planted in such a folder is refused, though that user holds its reader;
// one of the user's own, or the folder owner's, is written to its reader.
TEST_F(SharedFolderTest, APlantedFifoIsNotWritten) {
    Folder(Path("tmp"), 0, 01777);
    Folder(Path("shared"), kFolderOwner, 01777);
    const struct {
        const char* what;
        uid_t user;
        const char* fifo;
        uid_t fifo_owner;
        bool written;
    } cases[] = {
        {"another user's FIFO, alice", kAlice, "tmp/roll.png", kMallory, false},
        {"another user's FIFO, root", 0, "tmp/roll.png", kMallory, false},
        {"alice's own FIFO", kAlice, "tmp/roll.png", kAlice, true},
        {"the folder owner's FIFO", kAlice, "shared/roll.png", kFolderOwner, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fifo = Path(c.fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        ASSERT_EQ(chown(fifo.c_str(), c.fifo_owner, c.fifo_owner), 0);
        ASSERT_EQ(chmod(fifo.c_str(), 0666), 0);  // anyone may write it: only its owner counts
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);

        const test::Ended r = Export(c.user, {fifo, "--ticks", "5"});
        EXPECT_TRUE(r.exited) << "signal " << r.signal;
        char head[4] = {};
        const ssize_t got = read(reader, head, sizeof head);
        close(reader);
        if (c.written) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(got, 4);
            EXPECT_EQ(std::string(head + 1, 3), "PNG");
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "kurvolant: cannot write " + fifo +
                                 ": refusing to write to a pipe another user owns in a shared "
                                 "folder\n");
            EXPECT_EQ(got, 0);  // not a byte
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
        fs::remove(fifo);
    }
}

// Root exports into a folder another user owns; once the program holds the folder, it is stopped,
// the user puts a link to a folder of root's alone in the folder's place, and it goes on. The
// new file lands in the folder the export began in, and root's file stays as it was.
TEST_F(SharedFolderTest, AFolderSwappedMidExportChangesNothing) {
    Folder(Path("home"), kMallory, 0755);
    Folder(Path("home/d"), kMallory, 0755);
    Folder(Path("root-only"), 0, 0700);
    Put(Path("root-only/out.gif"), "root's own animation", 0, 0600);
    const std::string folder = Path("home/d");

    const test::Child child = StartExport(0, {folder + "/out.gif", "--ticks", "400"});
    // The sync point: a descriptor of the program names the folder, or a file in it.
    bool holds = false;
    while (!holds && !test::HasEnded(child.pid)) {
        for (const std::string& name : test::OpenNames(child.pid)) {
            holds = holds || name == folder || name.rfind(folder + "/", 0) == 0;
        }
        if (!holds) usleep(1000);
    }
    ASSERT_TRUE(holds) << "the export ended before it held its folder";
    ASSERT_EQ(kill(child.pid, SIGSTOP), 0);
    const test::Ended swap = test::RunChild(
        {"setpriv", "--reuid=" + std::to_string(kMallory), "--regid=" + std::to_string(kMallory),
         "--clear-groups", "sh", "-c", "mv d d.old && ln -s ../root-only d"},
        dir + ".swap.err", [this] { (void)!chdir(Path("home").c_str()); });
    ASSERT_EQ(kill(child.pid, SIGCONT), 0);
    const test::Ended r = test::WaitChild(child);
    ASSERT_EQ(swap.code, 0) << swap.err;

    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(test::ReadFile(Path("root-only/out.gif")), "root's own animation");
    EXPECT_EQ(test::ReadFile(Path("home/d.old/out.gif")).substr(0, 6), "GIF89a");
    EXPECT_TRUE(fs::is_symlink(Path("home/d")));
    EXPECT_EQ(test::Entries(Path("root-only")), std::vector<std::string>{"out.gif"});
}

}  // namespace
}  // namespace kurvolant

int main(int argc, char** argv) {
    if (geteuid() != 0) {
        std::fputs("skipped: other users need root\n", stderr);
        return 77;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
