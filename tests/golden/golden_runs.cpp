// Plays whole animated runs through the core and prints every pass exactly, for comparison with
// the kept record: the first pass at the start pose, then ticks until two run-offs have fired.
// Designed drawing area (1006 x 497); each pass in the drawing pass's order: pose, append, wrap,
// run-off check (the timer is on).

#include <cstdio>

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

void PlayShape(const GoldenShape& s) {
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
    }
}

}  // namespace
}  // namespace kurvolant

int main() {
    for (const kurvolant::GoldenShape& s : kurvolant::kGoldenShapes) kurvolant::PlayShape(s);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
