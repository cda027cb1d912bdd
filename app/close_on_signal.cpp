#include "app/close_on_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace kurvolant {

namespace {

// The write end of the wake-up pipe; the only thing a signal handler may safely touch here.
int g_wake_fd = -1;

void OnSignal(int signo) {
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(g_wake_fd, &byte, 1);
}

}  // namespace

bool CloseOnTerminationSignals(QWidget* window) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return false;
    g_wake_fd = fds[0];

    // The notifier lives with the window; the event loop turns the byte into a close request.
    auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window,
                     [target = QPointer<QWidget>(window), fd = fds[1]] {
                         unsigned char byte;
                         while (::read(fd, &byte, 1) > 0) {
                         }
                         if (target) target->close();
                     });

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace kurvolant
