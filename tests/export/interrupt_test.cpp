// The export command line interrupted by a signal in the middle of its work, as a user's Ctrl+C,
// a service manager, a closed terminal or a kill would: the old file stays, nothing is left
// beside it, one line says so and the status is the shell's 128 + signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/small_disk.h"

extern char** environ;

namespace kurvolant {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the folder's file system makes files without a name (and so leaves none on a kill).
bool UnnamedFilesIn(const std::string& dir) {
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Starts the program on args in dir, with every signal at its default action (a shell's
// background job would have SIGINT ignored) and stderr into err_file. Its pid.
pid_t Start(const std::vector<std::string>& args, const std::string& dir,
            const std::string& err_file) {
    std::vector<char*> argv{const_cast<char*>(KURVOLANT_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return error == 0 ? pid : -1;
}

// The bytes the program has written so far into a file of dir, named or not.
long long BytesWrittenIn(pid_t pid, const std::string& dir) {
    long long most = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (ec || target.parent_path() != dir) continue;
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0) most = std::max<long long>(most, st.st_size);
    }
    return most;
}

// The program's anonymous memory in use, in bytes (0 once it has gone).
long long AnonymousBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("RssAnon:", 0) == 0) return std::stoll(line.substr(8)) * 1024;  // kB
    }
    return 0;
}

// The status as a shell shows it.
int ShellStatus(int status) {
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InterruptTest, ASignalMidExportKeepsTheOldFileAndLeavesNothing) {
    char name[] = "/tmp/kurvolant-interrupt.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    const bool unnamed = UnnamedFilesIn(dir);
    // Each long enough that the signal comes well before its end: a whole roll at 4000x2000
    // device pixels, a picture after the longest run of ticks at that size.
    const std::vector<std::string> videos = {"--size", "2000x1000", "--scale", "2"};
    const struct {
        std::string file;
        std::vector<std::string> options;
    } exports[] = {
        {"r.gif", videos},
        {"r.mp4", videos},
        {"r.webm", videos},
        {"r.png", {"--size", "4000x2000", "--scale", "2", "--ticks", "10000"}},
    };
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL};
    for (const auto& e : exports) {
        for (const int signo : signals) {
            SCOPED_TRACE(e.file + " " + sigabbrev_np(signo));
            // Only a file without a name is gone with the process that a kill ends at once.
            if (signo == SIGKILL && !unnamed) continue;
            const std::string target = dir + "/" + e.file, err = dir + ".err";
            std::ofstream(target) << "old";
            std::vector<std::string> args{"--export", e.file};
            args.insert(args.end(), e.options.begin(), e.options.end());
            const pid_t pid = Start(args, dir, err);
            ASSERT_GT(pid, 0);

            // In the middle: a video has written its first bytes, the picture (written only at
            // the end) has its frame of 8000x4000 device pixels in memory, drawn into by every
            // tick that follows. Both come early in the run, whatever the machine's speed.
            const bool video = e.file != "r.png";
            constexpr long long kPictureFrameBytes = 8000LL * 4000 * 4;
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            bool underway = false;
            int status = 0;
            while (!underway && Clock::now() < deadline && waitpid(pid, &status, WNOHANG) == 0) {
                underway = video ? BytesWrittenIn(pid, dir) > 0
                                 : AnonymousBytes(pid) >= kPictureFrameBytes;
                if (!underway) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(underway) << "the export never got under way: " << Read(err);
            ASSERT_EQ(kill(pid, signo), 0);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);

            EXPECT_EQ(ShellStatus(status), 128 + signo) << Read(err);
            // No core dump from SIGQUIT: its status is an exit code.
            if (signo == SIGQUIT) {
                EXPECT_TRUE(WIFEXITED(status));
            }
            EXPECT_EQ(Read(err), signo == SIGKILL ? "" : "kurvolant: interrupted\n");
            EXPECT_EQ(Read(target), "old");
            EXPECT_EQ(test::Entries(dir), std::vector<std::string>{e.file});
            for (const std::string& left : test::Entries(dir)) fs::remove(dir + "/" + left);
        }
    }
    fs::remove(dir + ".err");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kurvolant
