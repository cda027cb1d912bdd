// What recording a whole default roll costs: the same passes rendered with no encoder, then as
// GIF, MP4 and WebM into memory, in alternating rounds; medians of wall and CPU time (CPU counts
// the encoders' threads), the ratios to rendering alone and the file sizes.
//   kurvolant_animation_bench [ROUNDS]   (default 5)

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "export/animation_recorder.h"

namespace kurvolant {
namespace {

class NullEncoder final : public FrameEncoder {
public:
    void Add(const QImage& frame, const QRect& changed) override {
        // Touches what an encoder would read, so that nothing is optimised away.
        sink_ = sink_ + frame.constBits()[0] + changed.width();
    }
    void Finish() override {}

private:
    volatile int sink_ = 0;
};

struct Cost {
    double wall = 0, cpu = 0;  // seconds
    long bytes = 0;
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// One recording of the whole default roll; format none: rendering alone.
Cost Run(std::optional<AnimationFormat> format) {
    const AnimationSettings settings;
    const int fd = memfd_create("kurvolant-bench", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    if (format) {
        RecordAnimation(settings, *format, fd);
    } else {
        RecordAnimation(settings, [](QSize) { return std::make_unique<NullEncoder>(); });
    }
    Cost c;
    c.cpu = CpuSeconds() - cpu0;
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    struct stat st {};
    fstat(fd, &st);
    c.bytes = st.st_size;
    close(fd);
    return c;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace kurvolant

int main(int argc, char** argv) {
    using namespace kurvolant;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const struct {
        const char* name;
        std::optional<AnimationFormat> format;
    } kinds[] = {{"render", std::nullopt},
                 {"gif", AnimationFormat::Gif},
                 {"mp4", AnimationFormat::Mp4},
                 {"webm", AnimationFormat::WebM}};
    constexpr int kKinds = 4;
    std::vector<double> wall[kKinds], cpu[kKinds];
    long bytes[kKinds] = {};
    Run(std::nullopt);  // fonts, glyphs and libraries loaded before timing
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < kKinds; ++k) {
            const Cost c = Run(kinds[k].format);
            wall[k].push_back(c.wall);
            cpu[k].push_back(c.cpu);
            bytes[k] = c.bytes;
        }
    }
    std::printf("whole default roll (457 ticks, 229 frames at 50 fps), %d rounds, medians\n",
                rounds);
    std::printf("%-7s %9s %9s %8s %8s %10s\n", "kind", "wall ms", "cpu ms", "wall x", "cpu x",
                "bytes");
    const double base_wall = Median(wall[0]), base_cpu = Median(cpu[0]);
    for (int k = 0; k < kKinds; ++k) {
        std::printf("%-7s %9.1f %9.1f %8.2f %8.2f %10ld\n", kinds[k].name, Median(wall[k]) * 1e3,
                    Median(cpu[k]) * 1e3, Median(wall[k]) / base_wall, Median(cpu[k]) / base_cpu,
                    bytes[k]);
    }
    return 0;
}
