#include "app/close_on_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <utility>

#include "export/stop_signals.h"

namespace kurvolant {

bool CloseOnTerminationSignals(QWidget* window, std::function<void()> close_unasked) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return false;

    // The notifier lives with the window; the event loop turns the byte into a close request.
    auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window,
                     [target = QPointer<QWidget>(window), fd = fds[1],
                      close_unasked = std::move(close_unasked)] {
                         unsigned char byte;
                         while (::read(fd, &byte, 1) > 0) {
                         }
                         if (target) {
                             if (close_unasked)
                                 close_unasked();
                             else
                                 target->close();
                         }
                         // Also out of a dialog's own loop (a question, a file dialog), which
                         // would otherwise keep the program running behind the closed window.
                         QCoreApplication::exit(0);
                     });
    return WatchStopSignals(fds[0]);
}

}  // namespace kurvolant
