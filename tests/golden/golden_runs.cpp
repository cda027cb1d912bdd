// Plays whole animated runs through the core and prints every pass exactly, for comparison with
// the kept record: the first pass at the start pose, then ticks until two run-offs have fired.
// Designed drawing area (1006 x 497); each pass in the drawing pass's order: pose, append, wrap,
// run-off check (the timer is on).
//   kurvolant_golden [--every-arc-path]
// --every-arc-path: also computes each pass's rolled distance on every other path of the arc
// length's node loop this CPU has (geometry/arc_paths.h); the record is printed as ever, and the
// exit status is 1 if any differs from the pass's own by a bit.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "geometry/arc_length.h"
#include "geometry/arc_paths.h"
#include "geometry/bit_cast.h"
#include "geometry/roll_pose.h"
#include "sim/roll_state.h"
#include "tests/golden/golden_shapes.h"

namespace kurvolant {
namespace {

constexpr int kWidth = kGoldenWidth;
constexpr int kHeight = kGoldenHeight;
constexpr int kRunOffs = 2;

void PrintPass(int pass, double t, const FramePoints& f, int count, bool ran_off) {
    std::printf("%d t=%a L=%a flag=%d M=%d,%d F=%d,%d P=%d,%d trace=%a,%a count=%d runoff=%d\n",
                pass, t, f.pose.L, f.pose.flag ? 1 : 0, f.markers[kMarkerM].X,
                f.markers[kMarkerM].Y, f.markers[kMarkerF].X, f.markers[kMarkerF].Y,
                f.markers[kMarkerP].X, f.markers[kMarkerP].Y, f.tracer.X, f.tracer.Y, count,
                ran_off ? 1 : 0);
    for (const TPoint& v : f.outline) std::printf(" %d,%d", v.X, v.Y);
    std::printf("\n");
}

// Passes whose distance differed on another path, by path.
int differing[3] = {};

void CheckOtherPaths(const GoldenShape& s, double t, double L) {
    for (ArcPath path : AvailableArcPaths()) {
        if (path == ChosenArcPath()) continue;
        const double other = ArcLength(path, s.a, s.b, t);
        if (BitCast<std::uint64_t>(other) == BitCast<std::uint64_t>(L)) continue;
        if (differing[static_cast<int>(path)]++ < 5) {
            std::fprintf(stderr, "a=%d b=%d t=%a: %s gives L=%a, %s L=%a\n", s.a, s.b, t,
                         ArcPathName(path), other, ArcPathName(ChosenArcPath()), L);
        }
    }
}

void PlayShape(const GoldenShape& s, bool every_arc_path) {
    std::printf("shape a=%d b=%d d=%d\n", s.a, s.b, s.d);
    RollState state;
    state.StartRoll(kWidth);
    int run_offs = 0;
    for (int pass = 0; run_offs < kRunOffs; ++pass) {
        if (pass > 0) state.TickRoll();
        const double t = state.RollParam();
        const FramePoints f = ComputeFramePoints(s.a, s.b, s.d, t, kHeight);
        state.AppendTrace(f.tracer);
        const int count = state.TraceCount();
        state.WrapTrace();
        const bool ran_off = state.RunOffCheck(s.a, s.b, kWidth, f.pose.L);
        run_offs += ran_off ? 1 : 0;
        PrintPass(pass, t, f, count, ran_off);
        if (every_arc_path) CheckOtherPaths(s, t, f.pose.L);
    }
}

}  // namespace
}  // namespace kurvolant

int main(int argc, char** argv) {
    using namespace kurvolant;
    const bool every_arc_path = argc == 2 && std::strcmp(argv[1], "--every-arc-path") == 0;
    if (argc > 2 || (argc == 2 && !every_arc_path)) {
        std::fprintf(stderr, "usage: %s [--every-arc-path]\n", argv[0]);
        return 2;
    }
    for (const GoldenShape& s : kGoldenShapes) PlayShape(s, every_arc_path);
    bool same = true;
    for (ArcPath path : AvailableArcPaths()) {
        const int n = differing[static_cast<int>(path)];
        if (n > 0) std::fprintf(stderr, "%d passes differ on %s\n", n, ArcPathName(path));
        same = same && n == 0;
    }
    return std::fflush(stdout) == 0 && same ? 0 : 1;
}
