// The steps after the writes that fail only on some file systems (a sync, a close on a network
// file system, the link that names the file, a rename), made to fail here, and file systems
// without unnamed files: this program stands in for those system calls.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "export/safe_writer.h"
#include "export/stop_signals.h"
#include "tests/support/small_disk.h"

namespace {

// The next calls of one function fail: `calls` of them counted from 1, the `nth` one fails
// with `error`, `times` times in a row (an interrupted call is asked again).
struct Fault {
    std::string_view function;
    int nth = 0;
    int error = 0;
    int times = 1;
};
Fault armed;
int calls = 0;
// As a file system that has no unnamed files (FAT, many network file systems).
bool no_unnamed_files = false;

bool Fails(std::string_view function) {
    if (armed.function != function) return false;
    ++calls;
    if (calls < armed.nth || calls >= armed.nth + armed.times) return false;
    errno = armed.error;
    return true;
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return Fails("fsync") ? -1 : real(fd);
}

extern "C" int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    if (!Fails("close")) return real(fd);
    const int error = errno;
    real(fd);  // as on Linux: the descriptor is gone all the same
    errno = error;
    return -1;
}

// open and open64 are one function on 64-bit systems; a program may call either.
int Open(const char* real_name, const char* path, int flags, mode_t mode) {
    if (no_unnamed_files && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = Real<int (*)(const char*, int, ...)>(real_name);
    return real(path, flags, mode);
}

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return Open("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return Open("open64", path, flags, mode);
}

// The writer opens and renames relative to the target's folder.
int OpenAt(const char* real_name, int dir, const char* path, int flags, mode_t mode) {
    if (no_unnamed_files && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = Real<int (*)(int, const char*, int, ...)>(real_name);
    return real(dir, path, flags, mode);
}

extern "C" int openat(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return OpenAt("openat", dir, path, flags, mode);
}

extern "C" int openat64(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return OpenAt("openat64", dir, path, flags, mode);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return Fails("rename") ? -1 : real(from_dir, from, to_dir, to);
}

extern "C" int linkat(int from_dir, const char* from, int to_dir, const char* to,
                      int flags) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return Fails("linkat") ? -1 : real(from_dir, from, to_dir, to, flags);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return Fails("rename") ? -1 : real(from, to);
}

namespace kurvolant {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether this folder's file system has unnamed files of its own.
bool UnnamedFilesIn(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Each step fails, with the file unnamed while it is written and with it named from the start.
TEST(SafeWriterFaultTest, EveryStepAfterTheWritesIsHeard) {
    char name[] = "/tmp/kurvolant-faults.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name, target = dir + "/bild.png";
    const bool unnamed_here = UnnamedFilesIn(dir);
    const struct {
        Fault fault;
        WriteFailure failure;
        int error_number;
        bool replaced;              // the target holds the new bytes
        bool unnamed_only = false;  // a step of the unnamed file's alone
    } cases[] = {
        {{"fsync", 1, EIO}, WriteFailure::kOther, EIO, false},
        {{"fsync", 1, ENOSPC}, WriteFailure::kDiskFull, ENOSPC, false},
        {{"fsync", 1, EINTR, 3}, WriteFailure::kNone, 0, true},  // asked again
        {{"close", 1, EIO}, WriteFailure::kOther, EIO, false},
        {{"close", 1, EDQUOT}, WriteFailure::kQuotaExceeded, EDQUOT, false},
        {{"rename", 1, EXDEV}, WriteFailure::kOther, EXDEV, false},
        // The folder's sync: the new file is in place, but its name may not be on disk yet.
        {{"fsync", 2, EIO}, WriteFailure::kOther, EIO, true},
        // A file system that cannot sync folders has nothing more to do.
        {{"fsync", 2, EINVAL}, WriteFailure::kNone, 0, true},
        // The name for the finished file: a name taken is passed over, a full folder is heard.
        {{"linkat", 1, EEXIST}, WriteFailure::kNone, 0, true, true},
        {{"linkat", 1, ENOSPC}, WriteFailure::kDiskFull, ENOSPC, false, true},
        {{"linkat", 1, EMLINK}, WriteFailure::kOther, EMLINK, false, true},
    };
    for (const bool unnamed : {true, false}) {
        if (unnamed && !unnamed_here) continue;
        no_unnamed_files = !unnamed;
        for (const auto& c : cases) {
            if (c.unnamed_only && !unnamed) continue;
            SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") +
                         std::string(c.fault.function) + " #" + std::to_string(c.fault.nth) +
                         " errno " + std::to_string(c.fault.error));
            std::ofstream(target, std::ios::binary) << "old";
            SafeWriter out(target);
            ASSERT_TRUE(out.Write("new"));
            // The temporary file has a name from the start only where it cannot be without one.
            EXPECT_EQ(test::Entries(dir).size(), unnamed ? 1u : 2u);
            armed = c.fault;
            calls = 0;
            const WriteError error = out.Commit();
            armed = {};
            EXPECT_EQ(error.failure, c.failure);
            EXPECT_EQ(error.error_number, c.error_number);
            EXPECT_EQ(Read(target), c.replaced ? "new" : "old");
            EXPECT_EQ(test::Entries(dir), std::vector<std::string>{"bild.png"});
        }
    }
    no_unnamed_files = false;
    std::filesystem::remove_all(dir);
}

// A write the system holds up does not keep a stop signal from ending the program: a short
// while later it ends with that signal, says so, and its named temporary file goes with it.
TEST(SafeWriterFaultTest, ASignalEndsWorkThatHangsAndRemovesItsFile) {
    char name[] = "/tmp/kurvolant-hang.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name, target = dir + "/film.webm", err = dir + ".err";
    std::ofstream(target, std::ios::binary) << "old";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(100);
        no_unnamed_files = true;
        if (!WatchStopSignals()) _exit(101);
        const StopGuard working;
        SafeWriter out(target);
        if (!out.Write("half a film")) _exit(102);
        raise(SIGTERM);
        for (;;) pause();  // the write that never returns
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Read(err), "kurvolant: interrupted\n");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(test::Entries(dir), std::vector<std::string>{"film.webm"});
    std::filesystem::remove(err);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kurvolant
