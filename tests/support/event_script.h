#pragma once
// Scripts of the user's events, the same for the session's own tests and for each face's: one
// event a line, run in order.
//
//   script NAME           begins a script: the start values, the area 1006 x 497 at scale 1
//                         (the window's drawing area as designed)
//   values A B D [no-curve] [no-ellipse]   the start, before create
//   create                the window's creation: the store sized from the width
//   repaint               the drawing area repainted
//   edit a|b|d [TEXT]     the field's whole text becomes TEXT (nothing: empty)
//   spin a|b|d STEPS      the spinner's arrows, STEPS times up (+) or down (-), one event each
//   toggle curve|ellipse on|off
//   reset
//   start MS | stop MS    "Simulation" / "Abbruch" at MS milliseconds on the clock
//   tick [N]              N ticks by hand (1)
//   due MS                the ticks due at MS milliseconds, as a wake-up runs them
//   resume MS             shown again after a time hidden
//   step [N]              one tick forward by hand, N times (1), one event each
//   back [N]              one moment back, N times (1), one event each
//   goto K                moment K of the current roll
//   next-axis-end | previous-axis-end    to that moment, when there is one (else nothing)
//   pace 1|0.5|0.25 MS    the pace chosen at MS milliseconds on the clock
//   ... => WORDS          what the event must have done, exactly: nothing, or some of passed,
//                         cleared, restarted, reset, started, stopped, stepped, back, reached,
//                         paced
//   # a comment
//
// Plain C++ on the session and the drawing core, so that every CPU runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/frame_values.h"
#include "session/outcome.h"
#include "session/session.h"

namespace kurvolant::test {

struct ScriptEvent {
    enum class Kind {
        kValues,
        kCreate,
        kRepaint,
        kEdit,
        kSpin,
        kToggle,
        kReset,
        kStart,
        kStop,
        kTick,
        kDue,
        kResume,
        kStep,
        kBack,
        kGoTo,
        kNextAxisEnd,
        kPreviousAxisEnd,
        kPace
    };
    Kind kind = Kind::kRepaint;
    int line = 0;                   // in the scripts' text, for messages
    Field field = Field::kA;        // edit, spin
    Box box = Box::kCurve;          // toggle
    bool on = false;                // toggle
    std::string text;               // edit
    int count = 1;                  // spin (signed), tick, step, back; goto: the moment
    std::int64_t ms = 0;            // start, stop, due, resume, pace
    Pace pace = Pace::kFull;        // pace
    FrameValues values;             // values
    std::optional<Outcome> expect;  // => WORDS
};

struct Script {
    std::string name;
    std::vector<ScriptEvent> events;
};

// The drawing area every script's passes draw for.
inline constexpr PassSize kScriptArea{1006, 497, 1.0};

// The scripts of a text; a line it cannot read throws std::invalid_argument naming the line.
std::vector<Script> ParseScripts(std::string_view text);
// The scripts kept for every face: tests/data/session_scripts.txt, read from the source tree.
std::vector<Script> KeptScripts();

// "passed cleared" for an outcome; "nothing" for none.
std::string OutcomeWords(const Outcome& outcome);

// What one event left behind: its outcome, the state and the frame shown.
struct EventReport {
    int line = 0;
    Outcome outcome;
    double roll_param = 0.0;
    std::int32_t trace_count = 0;
    bool running = false;
    // FNV-1a (64-bit) of the shown frame: row by row, each pixel 0xFFRRGGBB as its four bytes
    // B, G, R, 0xFF; 0 before the first frame.
    std::uint64_t frame_digest = 0;
    std::string description;    // DescribeScene of the facts, German
    std::string announcement;   // AnnouncementOf(outcome) filled, German; empty when none
    std::optional<int> moment;  // Session::Moment()
    bool from_start = false;    // Session::RollFromStart()
    FrameValues values;         // Session::Values()
};

// Runs a script on a session whose frames the drawing core paints (kept frame, baked letters),
// one report per line (a spin, tick, step or back with a count: one report after all of them;
// their outcomes together).
std::vector<EventReport> RunScript(const Script& script);

// One line per report, for the kept record and for comparing faces with the session, its fields
// apart by tabs: line, outcome words, t as the hex digits of its bits, trace count, running (1
// or 0), digest in hex, announcement, description.
std::string ReportLine(const EventReport& report);

// The digest of the frame `kurvolant --export x.png --ticks ticks` shows for values, in the
// scripts' area, passes run as the export runs them (the first paint stopped, then the ticks
// running) and painted by the drawing core.
std::uint64_t TicksFrameDigest(const FrameValues& values, int ticks);

// FNV-1a of a frame's pixels as described for EventReport::frame_digest.
std::uint64_t FrameDigest(const std::uint32_t* pixels, int width, int height, int stride);

}  // namespace kurvolant::test
