// The safe writer against real files, links, devices and pipes. Tests run as root, which
// ignores permissions: the failures here are ones root meets too, but for the write-protected
// file, which is written as an ordinary user too.

#include "export/safe_writer.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/small_disk.h"

namespace kurvolant {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether the folder's file system makes files without a name.
bool UnnamedFilesIn(const std::string& dir) {
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

class SafeWriterTest : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/kurvolant-writer.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::vector<std::string> Entries() const { return test::Entries(dir); }

    std::string dir;
};

TEST(WriteFailureTest, GroupsTheCommonReasons) {
    const struct {
        int error_number;
        WriteFailure failure;
    } cases[] = {
        {0, WriteFailure::kNone},
        {ENOSPC, WriteFailure::kDiskFull},
        {EACCES, WriteFailure::kNoPermission},
        {EPERM, WriteFailure::kNoPermission},
        {EROFS, WriteFailure::kReadOnly},
        {ENOENT, WriteFailure::kNoFolder},
        {ENOTDIR, WriteFailure::kNoFolder},
        {EFBIG, WriteFailure::kTooLarge},
        {EDQUOT, WriteFailure::kQuotaExceeded},
        {EIO, WriteFailure::kOther},
        {EISDIR, WriteFailure::kOther},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureOf(c.error_number), c.failure) << c.error_number;
}

// The command line's reason: strerror's English line (taken from the C locale, so a German
// system gives it too), and ours where there is no errno.
TEST(WriteFailureTest, TextIsOneEnglishLine) {
    EXPECT_EQ((WriteError{WriteFailure::kDiskFull, ENOSPC}.Text()), "No space left on device");
    EXPECT_EQ((WriteError{WriteFailure::kOther, EXDEV}.Text()), "Invalid cross-device link");
    EXPECT_EQ((WriteError{WriteFailure::kNotAFile, 0}.Text()),
              "not a regular file, character device or pipe");
}

// A regular target is replaced whole; a link is followed to the file it names and stays a link.
TEST_F(SafeWriterTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    Put(Path("old.png"), "the old picture, longer than the new one");
    ASSERT_EQ(chmod(Path("old.png").c_str(), 0640), 0);
    fs::create_directory(Path("sub"));
    Put(Path("sub/deep.png"), "deep");
    fs::create_symlink("old.png", Path("link.png"));
    fs::create_symlink("link.png", Path("chain.png"));          // a link to a link
    fs::create_symlink(Path("sub/deep.png"), Path("abs.png"));  // absolute
    fs::create_symlink("sub/../made.png", Path("dangling.png"));
    const struct {
        const char* name;     // written
        const char* changed;  // the file that gets the bytes
    } cases[] = {
        {"new.png", "new.png"},   {"old.png", "old.png"},      {"link.png", "old.png"},
        {"chain.png", "old.png"}, {"abs.png", "sub/deep.png"}, {"dangling.png", "made.png"},
    };
    mode_t mask = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = std::string("new bytes for ") + c.name;
        const WriteError error = WriteFile(Path(c.name), bytes);
        EXPECT_FALSE(error) << error.Text();
        EXPECT_EQ(Read(Path(c.changed)), bytes);
        EXPECT_FALSE(fs::is_symlink(Path(c.changed)));
    }
    umask(mask);
    EXPECT_EQ(fs::read_symlink(Path("link.png")), "old.png");
    EXPECT_EQ(fs::read_symlink(Path("chain.png")), "link.png");
    EXPECT_EQ(fs::read_symlink(Path("dangling.png")), "sub/../made.png");
    struct stat st {};
    ASSERT_EQ(stat(Path("old.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // kept from the file replaced
    ASSERT_EQ(stat(Path("new.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // as any new file under the umask
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"abs.png", "chain.png", "dangling.png", "link.png",
                                        "made.png", "new.png", "old.png", "sub"}));
}

// Pieces streamed in add up; a writer given up on leaves nothing.
TEST_F(SafeWriterTest, StreamsPiecesAndDiscardsCleanly) {
    {
        SafeWriter out(Path("pieces.svg"));
        for (const char* piece : {"<svg>", "<g/>", "</svg>"}) EXPECT_TRUE(out.Write(piece));
        // Nothing but the temporary file, and that only where it cannot be without a name.
        EXPECT_EQ(Entries().size(), UnnamedFilesIn(dir) ? 0u : 1u);
        EXPECT_FALSE(fs::exists(Path("pieces.svg")));
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_EQ(Read(Path("pieces.svg")), "<svg><g/></svg>");
    {
        SafeWriter out(Path("pieces.svg"));
        EXPECT_TRUE(out.Write("half of a"));
    }  // destroyed without Commit()
    {
        SafeWriter out(Path("pieces.svg"));
        EXPECT_TRUE(out.Write("half of b"));
        out.Discard();
        EXPECT_TRUE(out.Commit());  // nothing to commit after a discard
        EXPECT_FALSE(out.Write("more"));
    }
    EXPECT_EQ(Read(Path("pieces.svg")), "<svg><g/></svg>");
    EXPECT_EQ(Entries(), std::vector<std::string>{"pieces.svg"});
}

TEST_F(SafeWriterTest, FailuresLeaveEverythingAsItWasAndSayWhy) {
    Put(Path("plain-file"), "plain");
    fs::create_directory(Path("folder"));
    Put(Path("folder/inside"), "inside");
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = Path("socket");
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    sock_path.copy(addr.sun_path, sock_path.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    const std::vector<std::string> before = Entries();

    const struct {
        std::string path;
        WriteFailure failure;
        int error_number;
    } cases[] = {
        {Path("missing/x.png"), WriteFailure::kNoFolder, ENOENT},
        {Path("plain-file/x.png"), WriteFailure::kNoFolder, ENOTDIR},
        {Path("folder"), WriteFailure::kOther, EISDIR},
        {Path("loop-a"), WriteFailure::kOther, ELOOP},
        {sock_path, WriteFailure::kNotAFile, 0},
        // A device is written directly, and its failure is heard.
        {"/dev/full", WriteFailure::kDiskFull, ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const WriteError error = WriteFile(c.path, "data");
        EXPECT_EQ(error.failure, c.failure);
        EXPECT_EQ(error.error_number, c.error_number) << error.Text();
    }
    close(sock);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Read(Path("plain-file")), "plain");
    EXPECT_EQ(test::Entries(Path("folder")), std::vector<std::string>{"inside"});
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A file its owner made read-only is refused to an ordinary user, although the folder would let
// them replace it, as cp refuses it; root replaces it, as cp does, and its mode stays.
TEST_F(SafeWriterTest, AWriteProtectedFileIsReplacedByRootAlone) {
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);  // any user may make files here
    const bool root = geteuid() == 0;
    const struct {
        const char* who;
        bool as_root;
        WriteFailure failure;
    } cases[] = {
        {"an ordinary user", false, WriteFailure::kWriteProtected},
        {"root", true, WriteFailure::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        if (c.as_root && !root) continue;  // only root can be root
        Put(Path("keep.png"), "old");
        ASSERT_EQ(chmod(Path("keep.png").c_str(), 0444), 0);
        WriteFailure failure = WriteFailure::kOther;
        if (root && !c.as_root) {
            // As nobody, in a process of its own: root cannot come back from there.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const bool dropped = setgroups(0, nullptr) == 0 &&
                                     setresgid(65534, 65534, 65534) == 0 &&
                                     setresuid(65534, 65534, 65534) == 0;
                _exit(dropped ? static_cast<int>(WriteFile(Path("keep.png"), "new").failure) : 255);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255);
            failure = static_cast<WriteFailure>(WEXITSTATUS(status));
        } else {
            failure = WriteFile(Path("keep.png"), "new").failure;
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(Read(Path("keep.png")), c.as_root ? "new" : "old");
        EXPECT_EQ(fs::status(Path("keep.png")).permissions() & fs::perms::all, fs::perms(0444));
        EXPECT_EQ(Entries(), std::vector<std::string>{"keep.png"});
    }
}

// A write that fails half-way: a file-size limit stops it for root too.
TEST_F(SafeWriterTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoRemains) {
    Put(Path("bild.png"), "the picture saved before");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteError error = WriteFile(Path("bild.png"), std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(error.failure, WriteFailure::kTooLarge);
    EXPECT_EQ(error.error_number, EFBIG);
    EXPECT_EQ(Read(Path("bild.png")), "the picture saved before");
    EXPECT_EQ(Entries(), std::vector<std::string>{"bild.png"});
}

// Any name the file system takes can be written: the temporary file's short name of its own
// leaves the target the whole of the limits, 255 bytes a name and 4,095 a path.
TEST_F(SafeWriterTest, TheLongestNamesAndPathsAreWritten) {
    // Folders of 200 bytes down to where a last one and "/ppppp.png" make 4,091 bytes.
    std::string deep = dir;
    while (deep.size() + 1 + 200 < 4081 - 20) deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(4081 - deep.size() - 1, 'e');
    fs::create_directories(deep);
    fs::create_directory(Path("names"));
    const std::string names = Path("names/");
    const struct {
        const char* what;
        std::string path;
        std::size_t name_size, path_size;
    } cases[] = {
        {"a 244-byte name", names + std::string(240, 'n') + ".png", 244, names.size() + 244},
        {"a 255-byte name", names + std::string(251, 'n') + ".png", 255, names.size() + 255},
        {"a 4,091-byte path", deep + "/ppppp.png", 9, 4091},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(fs::path(c.path).filename().string().size(), c.name_size);
        ASSERT_EQ(c.path.size(), c.path_size);
        for (const char* bytes : {"first", "second, over it"}) {
            const WriteError error = WriteFile(c.path, bytes);
            EXPECT_FALSE(error) << error.Text();
            EXPECT_EQ(Read(c.path), bytes);
        }
        EXPECT_EQ(test::Entries(fs::path(c.path).parent_path()),
                  std::vector<std::string>{fs::path(c.path).filename()});
        fs::remove(c.path);
    }
}

// /dev/null stays the device: written, never renamed over.
TEST(SafeWriterDeviceTest, ACharacterDeviceIsWrittenInPlace) {
    EXPECT_FALSE(WriteFile("/dev/null", std::string(100000, 'x')));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A child reads the FIFO, as a viewer at the other end would; the bytes arrive whole.
TEST_F(SafeWriterTest, AFifoIsWrittenToItsReader) {
    const std::string fifo = Path("fifo");
    const std::string got = Path("got");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes(300000, '\0');  // more than a pipe holds: the reader must take it on
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream in(fifo, std::ios::binary);
        std::ofstream(got, std::ios::binary) << in.rdbuf();
        _exit(0);
    }
    // The writer does not wait for a reader: one is there before it opens.
    const int held = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const WriteError error = WriteFile(fifo, bytes);
    close(held);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(error) << error.Text();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(got), bytes);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fifo", "got"}));
}

// A reader that goes away is a reason, not the end of the program (SIGPIPE).
TEST_F(SafeWriterTest, AFifoWhoseReaderLeavesGivesBrokenPipe) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is open before the writer opens, which does not wait for one; it reads once
    // the first bytes are there.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pollfd ready{fd, POLLIN, 0};
        (void)!poll(&ready, 1, -1);
        char c;
        (void)!read(fd, &c, 1);
        _exit(0);
    }
    close(fd);
    const WriteError error = WriteFile(fifo, std::string(1 << 20, 'x'));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(error.error_number, EPIPE);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

}  // namespace
}  // namespace kurvolant
