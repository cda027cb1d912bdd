#pragma once
// The demonstration itself, apart from any face: the fields' texts and the values they stand for,
// the two check boxes, whether the roll runs and at what pace, the roll state and the tick clock.
// Each of the user's events is one call that says what happened; every event that shows a new
// frame runs one pass (PassStep) and hands its record to the bound view, which only draws it.
// Plain C++: the window, the page, the exports and the tests drive the same rules.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/frame_record.h"
#include "session/frame_values.h"
#include "session/outcome.h"
#include "session/scene_description.h"
#include "session/tick_clock.h"
#include "sim/roll_state.h"

namespace kurvolant {

// The animation's pace: one tick every 10 ms, t advancing by 0.025 each.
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

private:
    static std::size_t Index(Field f) { return static_cast<std::size_t>(f); }
    // The pass behind every event that shows a frame.
    Outcome Pass();

    RollState state_;
    FrameValues values_;
    std::array<std::string, kFieldCount> texts_;
    std::array<int, kFieldCount> positions_{};
    bool running_ = false;
    bool closed_ = false;
    TickClock clock_{kTickNs};
    SessionView* view_ = nullptr;
    PassSize size_;
    FrameRecord shown_;
};

}  // namespace kurvolant
