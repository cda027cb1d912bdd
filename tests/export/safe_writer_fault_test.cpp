// The steps after the writes that fail only on some file systems (a sync, a close on a network
// file system, a rename), made to fail here: this program stands in for those system calls.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "export/safe_writer.h"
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

TEST(SafeWriterFaultTest, EveryStepAfterTheWritesIsHeard) {
    char name[] = "/tmp/kurvolant-faults.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name, target = dir + "/bild.png";
    const struct {
        Fault fault;
        WriteFailure failure;
        int error_number;
        bool replaced;  // the target holds the new bytes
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault.function) + " #" + std::to_string(c.fault.nth) +
                     " errno " + std::to_string(c.fault.error));
        std::ofstream(target, std::ios::binary) << "old";
        SafeWriter out(target);
        ASSERT_TRUE(out.Write("new"));
        armed = c.fault;
        calls = 0;
        const WriteError error = out.Commit();
        armed = {};
        EXPECT_EQ(error.failure, c.failure);
        EXPECT_EQ(error.error_number, c.error_number);
        EXPECT_EQ(Read(target), c.replaced ? "new" : "old");
        EXPECT_EQ(test::Entries(dir), std::vector<std::string>{"bild.png"});
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kurvolant
