#pragma once
// The moments of the current roll, kept so that any of them can be shown again exactly: the pass
// that showed moment 0 (the t it drew at, the trace before it, whether the run-off rule applied),
// then for each later moment the t it drew at and its tracing point. The trace of any moment is a
// tail of those points in order (a wrap or a run-off only shortens it), so a moment costs one
// point, one t and one count, and returning to it is one copy and one pass. How long the roll is
// comes from t alone (the run-off rule on the rolled distance, which only grows), without passes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "session/frame_record.h"
#include "session/frame_values.h"
#include "sim/roll_state.h"

namespace kurvolant {

// How far a roll is worked out ahead: up to its run-off or this moment, as far as `ticks` goes.
inline constexpr int kMomentsAhead = 10'000;

class MomentLog {
public:
    // Nothing kept.
    void Clear();
    // A roll (or a count) begins with the pass that showed record; t_after is t after that pass,
    // run_off whether the run-off rule applied to it.
    void Begin(const FrameRecord& record, double t_after, bool run_off);
    // The pass of the tick after the last kept moment, which did not run off.
    void Add(const FrameRecord& record);
    // Works the roll out ahead without drawing, up to moment last or the tick that runs off,
    // on a state of its own whose storage is sized for start_width.
    void Extend(int last, int start_width);
    // How many moments the roll has: up to the tick that runs off, at most kMomentsAhead + 1,
    // or as many as are kept. Found once per roll, from the t of each tick.
    int Length();

    // Moments kept: 0 .. Count() - 1.
    int Count() const { return static_cast<int>(t_.size()); }
    // The t that moment k's frame shows (k < Length()).
    double DrawnT(int k) const;
    // Moment 0 is the start pose drawn from an empty trace: what `--ticks k` runs from.
    bool FromStart() const;
    // Puts state where it was just before moment k's pass; the pass to run then applies the
    // run-off rule when RunOff(k).
    void StateBefore(int k, RollState& state) const;
    bool RunOff(int k) const { return k > 0 || run_off0_; }
    const FrameValues& Values() const { return values_; }
    const PassSize& Size() const { return size_; }

private:
    std::span<const TracePoint> TraceAfter(int k) const;

    FrameValues values_;
    PassSize size_;
    std::vector<TracePoint> points_;   // the trace before moment 0, then one point per moment
    std::size_t before_ = 0;           // how many of them came before moment 0
    std::vector<double> t_;            // per moment: the t drawn
    std::vector<std::int32_t> count_;  // per moment: the trace's count after its pass
    double t_after0_ = 0.0;
    bool run_off0_ = false;
    bool ended_ = false;         // the tick after the last kept moment runs off
    std::optional<int> length_;  // Length(), once found
    std::vector<double> ahead_;  // the t of the moments from ahead_from_ on
    int ahead_from_ = 0;
};

}  // namespace kurvolant
