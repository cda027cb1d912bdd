// Records an animation as the recorder would for the window or the command line, for tests and
// measurements: record_probe FILE [--ticks N] [--fps F] [--a A] [--b B] [--d D] [--size WxH]
// [--scale S] [--no-curve] [--no-ellipse] [--cancel-at K]. Prints the frames written, the
// outcome and the process's peak resident size; exit 1 on an error.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/paint_pass.h"
#include "export/animation_recorder.h"

int main(int argc, char** argv) {
    using namespace kurvolant;
    if (argc < 2) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);

    AnimationSettings s;
    int cancel_at = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "0";
        if (arg == "--no-curve") {
            s.draw_curve = false;
        } else if (arg == "--no-ellipse") {
            s.draw_ellipse = false;
        } else {
            ++i;
            if (arg == "--ticks") s.ticks = std::atoi(value);
            if (arg == "--fps") s.fps = std::atoi(value);
            if (arg == "--a") s.a = std::atoi(value);
            if (arg == "--b") s.b = std::atoi(value);
            if (arg == "--d") s.d = std::atoi(value);
            if (arg == "--scale") s.scale = std::atof(value);
            if (arg == "--cancel-at") cancel_at = std::atoi(value);
            if (arg == "--size") std::sscanf(value, "%dx%d", &s.width, &s.height);
        }
    }
    const auto format = AnimationFormatFor(argv[1]);
    if (!format) return 2;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    int frames = 0;
    int status = 0;
    const char* outcome = "done";
    try {
        const auto result = RecordAnimation(s, *format, fd, [&](int done, int) {
            frames = done;
            return done != cancel_at;
        });
        if (result == RecordOutcome::Cancelled) outcome = "cancelled";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "record_probe: %s\n", e.what());
        outcome = "failed";
        status = 1;
    }
    ::close(fd);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %d\noutcome %s\npeak_rss_kb %ld\n", frames, outcome, usage.ru_maxrss);
    return status;
}
