#pragma once
// The demonstration itself, apart from any face: the fields' texts and the values they stand for,
// the two check boxes, whether the roll runs and at what pace, the roll state and the tick clock.
// Each of the user's events is one call that says what happened; every event that shows a new
// frame runs one pass (PassStep) and hands its record to the bound view, which only draws it.
// Plain C++: the window, the page, the exports and the tests drive the same rules.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/curve_words.h"
#include "session/frame_record.h"
#include "session/frame_values.h"
#include "session/moment_log.h"
#include "session/outcome.h"
#include "session/pace.h"
#include "session/scene_description.h"
#include "session/tick_clock.h"
#include "sim/roll_state.h"

namespace kurvolant {

// The animation's normal pace: one tick every 10 ms, t advancing by 0.025 each (see pace.h).
inline constexpr int kTickMs = 10;
inline constexpr std::int64_t kTickNs = std::int64_t{kTickMs} * 1'000'000;

// What shows the session's frames: the window's drawing area, the page's canvas, a recorder.
class SessionView {
public:
    virtual ~SessionView() = default;
    // The drawing area the next pass draws for.
    virtual PassSize NextPassSize() const = 0;
    // Before a pass moves the state: a frame of that size made ready. Throws (FrameError) when
    // it cannot be had; the pass does not run then and nothing has changed.
    virtual void PrepareFrame(const PassSize& size) = 0;
    // The pass's frame, to draw or, when another pass follows at once, to note.
    virtual void ShowFrame(const FrameRecord& record) = 0;
};

class Session {
public:
    // The fields start with the values' numbers as their texts, the boxes as given, stopped.
    explicit Session(const FrameValues& start = {});

    // The window's creation: the trace store sized for the drawing area's width (FormCreate).
    // No pass runs.
    void Create(int width);
    // The window's close (FormClose): stopped, the store released; no pass runs after it.
    void Close();
    bool Closed() const { return closed_; }

    // Passes draw through view (null: nothing is drawn, the state moves as with one). Without a
    // view, passes draw for the size set here.
    void SetView(SessionView* view) { view_ = view; }
    void SetSize(const PassSize& size) { size_ = size; }

    // ---- the user's events ----
    // A field's text changed (UTF-8): its value read anew, the trace cleared, a pass.
    Outcome Edit(Field field, std::string_view text);
    // One step of the field's spinner (steps: +1 up, -1 down): the text becomes the new
    // position's number (an edit) when it differs.
    Outcome Spin(Field field, int steps);
    // A check box clicked: a pass.
    Outcome Toggle(Box box, bool on);
    // The drawing area repainted (exposed, resized, shown again): a pass.
    Outcome Repaint();
    // "Zurücksetzen": the start pose, the trace empty, a pass.
    Outcome Reset();
    // "Simulation" / "Abbruch": the roll runs or stands; the clock's tick 0 is at now (ns on a
    // monotonic clock). No pass: the next tick or repaint shows it.
    Outcome SetRunning(bool running, std::int64_t now_ns);
    // One timer tick: t advances by 0.025, a pass; while running the run-off rule applies.
    Outcome Tick();

    // ---- time in the user's hands ----
    // A roll begins at the start (the first pass after Create), at a reset, at a run-off and at
    // an edit; its moment k is the state after k ticks from its beginning with no other pass
    // between. A repaint or a toggle runs its pass as ever, and the state it leaves is then no
    // moment of the roll (Moment() is none): the next step or tick goes on from it, counting
    // again from it as moment 0 of a roll of its own.
    //
    // While stopped: one tick forward, exactly as a running tick (the run-off rule included);
    // stepped, a pass. Nothing while running.
    Outcome StepForward();
    // While stopped at moment k > 0: back to moment k - 1 exactly (t, trace, frame), across a
    // wrap of the trace too; stepped_back, one pass. Nothing at moment 0 or while running.
    Outcome StepBack();
    // While stopped: moment k of the current roll (held to 0 .. RollMoments() - 1), exactly;
    // reached, one pass (the moments before it not yet kept are worked out first, without
    // drawing, once per roll). Nothing while running or when the state is moment k already.
    Outcome GoToMoment(int k);
    // The pace from now on: the ticks already due stay due, the next one falls one new period
    // after the last of them (not before now); t and the frame stay, no pass. paced.
    Outcome SetPace(Pace pace, std::int64_t now_ns);
    Pace CurrentPace() const { return pace_; }
    // k when the state is moment k of the current roll; none after a repaint or a toggle (and
    // after a tick by hand, stopped, that the run-off rule would have restarted).
    std::optional<int> Moment() const { return moment_; }
    // The roll began at the start pose with an empty trace (the start, a reset, or an edit made
    // there) and the state is one of its moments: moment k is then what `--ticks k` shows.
    bool RollFromStart() const { return moment_.has_value() && log_.FromStart(); }
    // The `ticks` a link to the frame shown carries: k while stopped at moment k <= 10,000 of a
    // roll from the start; none otherwise (running, or a frame `ticks` cannot reach).
    std::optional<int> LinkTicks() const;
    // Whether a link to the setting would open another frame than the one shown: stopped,
    // neither at a moment it keeps (LinkTicks) nor at the start pose with no curve (which a link
    // without `ticks` opens, toggled or not).
    bool LinkLosesFrame() const;
    // How many moments the current roll has: up to its run-off or moment kMomentsAhead, or as
    // far as it has gone; found once per roll from t alone, without passes. 0 before the first
    // pass.
    int RollMoments() const;
    // The next (later) and the previous moment of the roll where the ellipse stands on an end of
    // an axis: the moment whose t is nearest a multiple of pi/2, the earlier one on a tie. From
    // moment 0 when the state is none. None when the roll has no such moment that way.
    std::optional<int> NextAxisEnd() const;
    std::optional<int> PreviousAxisEnd() const;

    // ---- the clock ----
    // The ticks due by now that have not run yet, counted as run: up to TickClock::kMaxCatchUp
    // at once, after a longer stall one. Zero while stopped.
    std::int64_t TakeDueTicks(std::int64_t now_ns);
    // Tick() for each tick due by now, while running; what they did together.
    Outcome RunDueTicks(std::int64_t now_ns);
    // Goes on after a time without ticks (a hidden page shown again): nothing is caught up, the
    // next tick is due one period after now.
    void Resume(std::int64_t now_ns);

    // ---- what it is ----
    std::string_view Text(Field field) const { return texts_[Index(field)]; }
    int Value(Field field) const { return values_.Value(field); }
    // The spinner's position: its last step's result, at first the start value.
    int Position(Field field) const { return positions_[Index(field)]; }
    bool Checked(Box box) const {
        return box == Box::kCurve ? values_.draw_curve : values_.draw_ellipse;
    }
    // The values and toggles the next pass draws with.
    const FrameValues& Values() const { return values_; }
    bool Running() const { return running_; }
    std::int64_t TickNs() const { return clock_.Tick(); }
    const RollState& Roll() const { return state_; }
    // The record of the last pass: what the frame shows (valid false before the first).
    const FrameRecord& Shown() const { return shown_; }
    // The facts of the description of the frame shown: its values, the typed texts, the boxes,
    // running or not, where it stands.
    SceneFacts Facts() const;

    // ---- the curve for the ear ----
    // The curve of the frame shown, in facts (CurveFactsOf(Shown())).
    CurveFacts Curve() const;
    // Moves the explored point steps points along the trace as drawn (+1 towards the newest),
    // held to its ends; from none it starts at the newest point and moves from there. None while
    // the trace is empty. No pass: the explored point is the face's mark, never in a frame.
    std::optional<int> Explore(int steps);
    // The explored point's index in the trace shown (0 the oldest); none once a pass left fewer
    // points than it (a clear, a wrap, a reset, an edit, a run-off), else it stays on its point.
    std::optional<int> Explored() const { return explored_; }
    std::optional<PointFacts> ExploredPoint() const;
    // The tone that follows P's height: off at first.
    void SetTone(bool on) { tone_ = on; }
    bool Tone() const { return tone_; }
    // The tone's pitch now: none while it is off (or before the first pass); else for the
    // explored point's height while exploring, otherwise for P's in the frame shown.
    std::optional<double> ToneNow() const;

private:
    static std::size_t Index(Field f) { return static_cast<std::size_t>(f); }
    // The pass behind every event that shows a frame; run_off: whether the run-off rule
    // applies. Once the frame is ready, tick advances t first; with back_to >= 0 the state is
    // first put back to just before that moment's pass.
    Outcome Pass(bool run_off, int back_to = -1, bool tick = false);
    // After a pass that begins a roll (counted: its state is moment 0) or a count of its own.
    void BeginCount(bool counted, bool run_off);
    // After a tick's pass (run_off: whether the rule applied): the next moment, or a new roll.
    void CountTick(Outcome& out, bool run_off);
    // The outcome, told where the state now is.
    Outcome Told(Outcome out) const;

    RollState state_;
    FrameValues values_;
    std::array<std::string, kFieldCount> texts_;
    std::array<int, kFieldCount> positions_{};
    bool running_ = false;
    bool closed_ = false;
    Pace pace_ = Pace::kFull;
    TickClock clock_{kTickNs};
    // The current roll's moments (worked out ahead on demand), and which of them the state is.
    mutable MomentLog log_;
    std::optional<int> moment_;
    bool fresh_ = false;  // created, no pass yet: the next pass begins the start's roll
    SessionView* view_ = nullptr;
    PassSize size_;
    FrameRecord shown_;
    std::optional<int> explored_;
    bool tone_ = false;
};

}  // namespace kurvolant
