#include "export/roll_plan.h"

#include <vector>

#include "geometry/arc_length.h"
#include "sim/roll_state.h"

namespace kurvolant {

namespace {

// Whether the pass at roll parameter t restarts the roll, by the state's own rule.
bool RunsOff(int a, int b, int w, double t) {
    RollState scratch;
    return scratch.RunOffCheck(a, b, w, ArcLength(a, b, t));
}

}  // namespace

int WholeRollTicks(int a, int b, int w) {
    // The rolled distance grows by at least 0.025 * min(a, b) per tick, so the first tick that
    // runs off is found by bisection; t itself is stepped tick by tick, as the window steps it.
    RollState state;
    state.StartRoll(0);
    std::vector<double> t{state.RollParam()};
    auto at = [&](int tick) {
        while (static_cast<int>(t.size()) <= tick) {
            state.TickRoll();
            t.push_back(state.RollParam());
        }
        return t[tick];
    };
    int hi = 1;
    while (!RunsOff(a, b, w, at(hi))) hi *= 2;
    int lo = hi / 2;  // 0, or a tick that does not run off
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (RunsOff(a, b, w, at(mid)) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace kurvolant
