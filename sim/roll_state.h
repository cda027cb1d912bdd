#pragma once
// The simulation state: roll parameter t and the trace of the tracing point, with their rules.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/points.h"

namespace kurvolant {

class RollState {
public:
    // t = pi/2 (start pose); storage for w0 + 600 points; trace empty. w0: drawing-area width.
    void StartRoll(int w0);
    // t advances by 0.025 as an extended unit adds it (see AddExtended).
    void TickRoll();
    // Back to the start pose with an empty trace.
    void ResetRoll();
    // Empties the trace; t stays.
    void ClearTrace();
    // Stores p as the next trace point. A full trace restarts first, so nothing is ever written
    // outside the storage; after ReleaseTrace nothing is written at all.
    void AppendTrace(TracePoint p);
    // Restarts the trace once it holds more than TraceLimit points (after it has been drawn).
    void WrapTrace();
    // When the ellipse has rolled beyond the right edge (max(a, b) + w < L): t = 0, trace empty.
    // Returns whether it fired.
    bool RunOffCheck(int a, int b, int w, double L);
    // Puts the state back as it was at some earlier pass: t and the trace's points (no more than
    // the storage holds; the rest are dropped). Nothing is written after ReleaseTrace.
    void Restore(double roll_param, std::span<const TracePoint> trace);
    // Frees the storage; later appends are ignored.
    void ReleaseTrace();

    double RollParam() const { return roll_param_; }
    std::int32_t TraceCount() const { return trace_count_; }
    std::int32_t TraceLimit() const { return trace_limit_; }
    // The width the storage was sized for by StartRoll (a recording replays with the same).
    int StartWidth() const { return start_width_; }
    // The points in use, oldest first.
    std::span<const TracePoint> Trace() const { return {trace_points_.data(), Used()}; }
    // The whole storage, used or not.
    std::span<const TracePoint> TracePoints() const { return trace_points_; }

private:
    std::size_t Used() const { return static_cast<std::size_t>(trace_count_); }

    double roll_param_ = 0.0;
    std::vector<TracePoint> trace_points_;
    std::int32_t trace_count_ = 0;
    std::int32_t trace_limit_ = 0;
    int start_width_ = 0;
};

}  // namespace kurvolant
