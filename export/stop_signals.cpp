#include "export/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <system_error>
#include <thread>

#include "export/safe_writer.h"

namespace kurvolant {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Long enough for a recording to finish the frame in hand and remove its file, short enough
// that the user does not think the signal lost.
constexpr auto kGrace = std::chrono::seconds(2);
constexpr char kInterruptedLine[] = "kurvolant: interrupted\n";

// Lock-free, and so safe in a handler.
std::atomic<int> g_signal{0};
std::atomic<int> g_wake_fd{-1};
std::atomic<int> g_work{0};
std::atomic<bool> g_interrupted{false};
int g_watch_fd = -1;  // the write end of the watchdog's pipe, set once before any handler

static_assert(std::atomic<int>::is_always_lock_free);

// write(2) is all a handler may use; a byte that finds no room is one more of the same wake-up.
void Put(int fd, const void* bytes, std::size_t size) {
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes, size);
}

void OnSignal(int signo) {
    const int saved = errno;
    int none = 0;
    g_signal.compare_exchange_strong(none, signo);
    const unsigned char byte = static_cast<unsigned char>(signo);
    if (const int fd = g_wake_fd.load(); fd >= 0) Put(fd, &byte, 1);
    Put(g_watch_fd, &byte, 1);
    errno = saved;
}

// Ends at once, without the work: from the watchdog, while other threads may hold stdio's locks.
[[noreturn]] void EndNow(int signo) {
    if (signo != SIGQUIT) {
        ::signal(signo, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signo);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signo);
    }
    ::_exit(128 + signo);
}

// Waits for a signal, gives the work its grace, and ends the program should work still run.
// Without work in hand the program ends by itself.
[[noreturn]] void Watch(int read_fd) {
    for (;;) {
        unsigned char byte;
        if (::read(read_fd, &byte, 1) < 0) continue;  // EINTR
        std::this_thread::sleep_for(kGrace);
        if (g_work.load() == 0) continue;
        SafeWriter::RemoveUnfinished();
        Put(STDERR_FILENO, kInterruptedLine, sizeof kInterruptedLine - 1);
        EndNow(g_signal.load());
    }
}

}  // namespace

bool WatchStopSignals(int wake_fd) {
    g_wake_fd = wake_fd;
    if (g_watch_fd < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
        // The watchdog blocks on its end; the handler must never block on the other.
        ::fcntl(fds[0], F_SETFL, 0);
        try {
            std::thread(Watch, fds[0]).detach();
        } catch (const std::system_error&) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        g_watch_fd = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signo : kStopSignals) sigaddset(&action.sa_mask, signo);
    action.sa_flags = SA_RESTART;
    bool all = true;
    for (const int signo : kStopSignals) {
        // nohup's request stands: a hangup does not end the program.
        struct sigaction old {};
        if (signo == SIGHUP && ::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        all = ::sigaction(signo, &action, nullptr) == 0 && all;
    }
    return all;
}

int StopSignal() {
    return g_signal.load();
}

StopGuard::StopGuard() {
    ++g_work;
}

StopGuard::~StopGuard() {
    --g_work;
}

void NoteInterrupted() {
    g_interrupted = true;
}

bool Interrupted() {
    return g_interrupted.load();
}

void EndBySignal(int signo) {
    if (g_interrupted) std::fputs(kInterruptedLine, stderr);
    std::fflush(nullptr);
    EndNow(signo);
}

}  // namespace kurvolant
