// Plays whole animated runs through the core and prints every pass exactly, for comparison with
// the kept record: the first pass at the start pose, then ticks until two run-offs have fired.
// Designed drawing area (1006 x 497); each pass in the drawing pass's order: pose, append, wrap,
// run-off check (the timer is on).

#include <cstdio>

#include "geometry/roll_pose.h"
#include "sim/roll_state.h"

namespace kurvolant {
namespace {

constexpr int kWidth = 1006;
constexpr int kHeight = 497;
constexpr int kRunOffs = 2;

struct Shape {
    int a, b, d;
};

// Circles at both ends of the range, the usual ellipse both ways round, and odd ones: a long
// thin ellipse both ways, P outside the ellipse, P at the centre.
constexpr Shape kShapes[] = {{25, 25, 25},   {160, 160, 160}, {100, 70, 50}, {70, 100, 50},
                             {25, 160, 160}, {160, 25, 0},    {77, 33, 101}};

void PrintPass(int pass, double t, const FramePoints& f, int count, bool ran_off) {
    std::printf("%d t=%a L=%a flag=%d M=%d,%d F=%d,%d P=%d,%d trace=%a,%a count=%d runoff=%d\n",
                pass, t, f.pose.L, f.pose.flag ? 1 : 0, f.markers[kMarkerM].X,
                f.markers[kMarkerM].Y, f.markers[kMarkerF].X, f.markers[kMarkerF].Y,
                f.markers[kMarkerP].X, f.markers[kMarkerP].Y, f.tracer.X, f.tracer.Y, count,
                ran_off ? 1 : 0);
    for (const TPoint& v : f.outline) std::printf(" %d,%d", v.X, v.Y);
    std::printf("\n");
}

void PlayShape(const Shape& s) {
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
    for (const kurvolant::Shape& s : kurvolant::kShapes) kurvolant::PlayShape(s);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
