#pragma once
// Scripts of the user's events, the same for the session's own tests and for each face's: one
// event a line, run in order.
//
//   script NAME           begins a script; the area is 1006 x 480 at scale 1, the start values
//   size W H [SCALE]      the drawing area for the passes to come
//   values A B D [curve|no-curve] [ellipse|no-ellipse]   the start (before create)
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
//   ... => WORDS          what the event must have done, exactly: nothing, or some of passed,
//                         cleared, restarted, reset, started, stopped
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
    enum class Kind { kSize, kValues, kCreate, kRepaint, kEdit, kSpin, kToggle, kReset, kStart,
                      kStop, kTick, kDue, kResume };
    Kind kind = Kind::kRepaint;
    int line = 0;            // in the scripts' text, for messages
    Field field = Field::kA;  // edit, spin
    Box box = Box::kCurve;    // toggle
    bool on = false;          // toggle
    std::string text;         // edit
    int count = 1;            // spin (signed), tick
    std::int64_t ms = 0;      // start, stop, due, resume
    PassSize size;            // size
    FrameValues values;       // values
    std::optional<Outcome> expect;  // => WORDS
};

struct Script {
    std::string name;
    std::vector<ScriptEvent> events;
};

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
    std::uint64_t frame_digest = 0;  // FNV-1a of the shown frame's pixels; 0 before the first
    std::string description;         // DescribeScene of the facts, German
    std::string announcement;        // AnnouncementFor(outcome), German; empty when none
};

// Runs a script on a session whose frames the drawing core paints (kept frame, baked letters),
// one report per event (spin and tick with counts: one report for all of them).
std::vector<EventReport> RunScript(const Script& script);

// One line per report, for the kept record and for comparing faces with the session: line,
// outcome words, t as hex bits, count, running, digest, announcement, description.
std::string ReportLine(const EventReport& report);

}  // namespace kurvolant::test
