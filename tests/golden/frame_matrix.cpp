// Draws the frame matrix through the Qt-free drawing core, for comparison with the desktop
// program's `kurvolant --export` pictures of the same values:
//   kurvolant_frame_matrix --shapes          the number of shapes
//   kurvolant_frame_matrix FOLDER SHAPE      the frames of shape number SHAPE (from 0)
// For each scale it plays one run as the export does (one kept frame, the first pass stopped,
// then a pass per tick with the timer on), so the pass after N ticks is the export with --ticks N.
// Each frame is written to FOLDER as a binary PPM; a line on standard output names its values:
//   A B D TICKS SCALE WIDTHxHEIGHT FILE

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "tests/golden/golden_shapes.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

constexpr int kTicks[] = {0, 1, 137, 1500, 2500};
// Below 1 as a small screen shows the scene; at 23/64 = 0.359375 no length lands on a whole pixel.
constexpr double kScales[] = {0.25, 0.359375, 1, 1.25, 1.5, 2, 3};

bool WritePpm(const PixelImage& image, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.Width(), image.Height());
    std::vector<unsigned char> row(static_cast<std::size_t>(image.Width()) * 3);
    bool ok = true;
    for (int y = 0; y < image.Height() && ok; ++y) {
        const std::uint32_t* px = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(px[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(px[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(px[x]);
        }
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return std::fclose(f) == 0 && ok;
}

bool DrawShape(const GoldenShape& s, const std::string& folder) {
    const std::string a = std::to_string(s.a), b = std::to_string(s.b), d = std::to_string(s.d);
    const int last = *std::max_element(std::begin(kTicks), std::end(kTicks));
    for (const double scale : kScales) {
        PassInputs in{a, b, d, true, true, false, kGoldenWidth, kGoldenHeight};
        in.scale = scale;
        RollState state;
        state.StartRoll(kGoldenWidth);
        BakedLetters letters;
        FrameRenderer renderer(letters);
        for (int tick = 0; tick <= last; ++tick) {
            renderer.Paint(Step(state, in));
            if (std::find(std::begin(kTicks), std::end(kTicks), tick) != std::end(kTicks)) {
                char name[96];
                std::snprintf(name, sizeof name, "/a%d-b%d-d%d-t%d-s%g.ppm", s.a, s.b, s.d, tick,
                              scale);
                const std::string path = folder + name;
                if (!WritePpm(renderer.Frame(), path)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return false;
                }
                std::printf("%d %d %d %d %g %dx%d %s\n", s.a, s.b, s.d, tick, scale, kGoldenWidth,
                            kGoldenHeight, path.c_str());
            }
            in.timer_enabled = true;
            state.TickRoll();
        }
    }
    return true;
}

}  // namespace
}  // namespace kurvolant

int main(int argc, char** argv) {
    const int shapes = static_cast<int>(std::size(kurvolant::kGoldenShapes));
    if (argc == 2 && std::string(argv[1]) == "--shapes") {
        std::printf("%d\n", shapes);
        return 0;
    }
    const int shape = argc == 3 ? std::atoi(argv[2]) : -1;
    if (shape < 0 || shape >= shapes || std::string(argv[2]) != std::to_string(shape)) {
        std::fprintf(stderr, "usage: %s --shapes | FOLDER SHAPE (0 to %d)\n", argv[0], shapes - 1);
        return 2;
    }
    const bool ok = kurvolant::DrawShape(kurvolant::kGoldenShapes[shape], argv[1]);
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
