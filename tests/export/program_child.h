#pragma once
// The program run as a child of the test, without a display, its standard error kept, and with
// whatever the test sets in the child before the program starts (limits, another user). Plain
// POSIX, so that the test holds the child's id: to watch its descriptors or to stop it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kurvolant::test {

// A file's whole content; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Child {
    pid_t pid = -1;
    std::string err_file;  // its standard error
};

struct Ended {
    bool exited = false;
    int code = -1;    // the exit code when exited
    int signal = 0;   // the signal that ended it otherwise
    std::string err;  // all it wrote on stderr
};

// Starts argv (argv[0] is run through PATH) with stderr into err_file and in_child run first.
inline Child StartChild(const std::vector<std::string>& argv, const std::string& err_file,
                        const std::function<void()>& in_child = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::FILE* err = std::freopen(err_file.c_str(), "w", stderr);
        if (err == nullptr) _exit(120);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (in_child) in_child();
        execvp(args[0], args.data());
        _exit(127);
    }
    return {pid, err_file};
}

inline Ended WaitChild(const Child& child) {
    int status = 0;
    Ended ended;
    if (waitpid(child.pid, &status, 0) != child.pid) return ended;
    ended.exited = WIFEXITED(status);
    ended.code = ended.exited ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ended.err = ReadFile(child.err_file);
    std::filesystem::remove(child.err_file);
    return ended;
}

inline Ended RunChild(const std::vector<std::string>& argv, const std::string& err_file,
                      const std::function<void()>& in_child = {}) {
    return WaitChild(StartChild(argv, err_file, in_child));
}

// What the child's descriptors name now (their /proc links); empty once it has ended.
inline std::vector<std::string> OpenNames(pid_t pid) {
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const auto name = std::filesystem::read_symlink(entry.path(), error);
        if (!error) names.push_back(name.string());
    }
    return names;
}

// Whether the child has ended (a zombie not yet waited for counts as ended).
inline bool HasEnded(pid_t pid) {
    const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto paren = text.rfind(')');
    return paren == std::string::npos || paren + 2 >= text.size() || text[paren + 2] == 'Z';
}

// Whether a thread of the child waits in open() for the other end of a FIFO.
inline bool WaitsForFifoPartner(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string where;
        wchan >> where;
        if (where == "wait_for_partner") return true;
    }
    return false;
}

}  // namespace kurvolant::test
