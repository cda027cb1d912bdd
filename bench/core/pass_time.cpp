// The drawing core's passes timed without a benchmark library, so that the same program runs
// natively and under node (WebAssembly): a whole pass at 1x and 2x, and the kept-frame pass of a
// running animation, with the ground band kept and hatched anew, and with only the last tick of
// each display refresh painted. Prints the median of several rounds per pass, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/core/full_roll.h"
#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "session/pass_step.h"

namespace kurvolant {
namespace {

// Median over rounds of the mean time per call of body, in microseconds.
template <typename Body>
double Median(int rounds, int calls, Body body) {
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) body();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        us.push_back(took.count() / calls);
    }
    std::nth_element(us.begin(), us.begin() + rounds / 2, us.end());
    return us[rounds / 2];
}

double WholePass(double scale) {
    const RollState full = FullRoll();
    BakedLetters letters;
    const PassSize size{1006, 497, scale};
    volatile std::uint32_t sink = 0;
    return Median(9, 50, [&] {
        RollState s = full;
        sink = sink + PaintFrame(PassStep(s, {}, size, true).record, letters).Row(0)[0];
    });
}

// The wake-up (one per 17-ms display refresh) at which the window runs tick i (due at 10 i ms).
int WakeUpOf(int tick) {
    return (10 * tick + 16) / 17;
}

// Ticks from the start pose into one kept frame, a reset every 200 ticks. keep_band false: the
// renderer hatches the ground band again wherever a pass reaches into it, as one without a kept
// band does. by_wake_up: as in the window, only the last tick of a wake-up paints.
double KeptPass(bool keep_band, bool by_wake_up = false) {
    RollState s;
    s.StartRoll(1006);
    BakedLetters letters;
    FrameRenderer renderer(letters, keep_band);
    int ticks = 0;
    return Median(9, 200, [&] {
        if (++ticks % 200 == 0) {
            s.ResetRoll();
        } else {
            s.TickRoll();
        }
        renderer.Paint(PassStep(s, {}, {1006, 497}, true).record,
                       !by_wake_up || WakeUpOf(ticks) != WakeUpOf(ticks + 1));
    });
}

}  // namespace
}  // namespace kurvolant

// With "kept", "hatched" or "wake-ups" only that kept-frame pass runs (for callgrind: 1800
// passes).
int main(int argc, char** argv) {
    using namespace kurvolant;
    const char* only = argc > 1 ? argv[1] : "";
    if (!*only) {
        std::printf("whole pass 1x   %8.1f us\n", WholePass(1.0));
        std::printf("whole pass 2x   %8.1f us\n", WholePass(2.0));
    }
    if (!*only || std::strcmp(only, "kept") == 0)
        std::printf("kept-frame pass %8.1f us\n", KeptPass(true));
    if (!*only || std::strcmp(only, "hatched") == 0)
        std::printf("  band hatched  %8.1f us\n", KeptPass(false));
    if (!*only || std::strcmp(only, "wake-ups") == 0)
        std::printf("  last of a wake-up painted %8.1f us\n", KeptPass(true, true));
}
