/*
 * Turns a line-based text of session events into scripts, plays each against a Session, and
 * records what the session looks like after every event. Parsing is strict: the first malformed
 * line throws std::invalid_argument with its line number, so playback works on checked events.
 * RunScript drives one fresh Session per script with a view that paints real frames of the fixed
 * kScriptArea, and gathers one report per event. ReportLine flattens a report to text, with
 * numbers and pixels as exact hex. The outcome words are shared between reading and writing, so
 * the parser's table and OutcomeWords must change together.
 */
#include "tests/support/event_script.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "geometry/bit_cast.h"
#include "session/announcements.h"

namespace kurvolant::test {

// The kept scripts' text, compiled in (session_scripts_text.cpp) so that every CPU's build has
// them without a file system.
extern const char* const kKeptScriptsText;

namespace {

// Being noreturn lets callers such as FieldNamed end on a call to it without a return value.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

Field FieldNamed(const std::string& name, int line) {
    if (name == "a") return Field::kA;
    if (name == "b") return Field::kB;
    if (name == "d") return Field::kD;
    Fail(line, "no field " + name);
}

// The whole word must be a number: stoi reads "12a" as 12 with used = 2, which differs from the
// size 3 and fails. A word out of int's range throws inside stoi and ends up here as used = 0, so
// it fails with the same message. A leading sign is accepted, so callers that need a positive
// count check it themselves.
int Number(const std::string& word, int line) {
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // An empty word has size 0 and would match used = 0, hence the separate test.
    if (used != word.size() || word.empty()) Fail(line, "not a number: " + word);
    return n;
}

// Reads the words after "=>" in any order; repeats do no harm. "nothing" sets no flag, so it gives
// the same Outcome as an empty list.
Outcome OutcomeOf(std::istringstream& words, int line) {
    Outcome o;
    for (std::string w; words >> w;) {
        if (w == "nothing") continue;
        bool* flag = w == "passed"      ? &o.passed
                     : w == "cleared"   ? &o.curve_cleared
                     : w == "restarted" ? &o.restarted
                     : w == "reset"     ? &o.reset
                     : w == "started"   ? &o.started
                     : w == "stopped"   ? &o.stopped
                     : w == "stepped"   ? &o.stepped
                     : w == "back"      ? &o.stepped_back
                     : w == "reached"   ? &o.reached
                     : w == "paced"     ? &o.paced
                                        : nullptr;
        if (!flag) Fail(line, "no outcome " + w);
        *flag = true;
    }
    return o;
}

// Splits the body into a verb and its white-space separated arguments, then fills the fields that
// this kind of event uses. The others keep the defaults of ScriptEvent.
ScriptEvent ParseEvent(const std::string& body, int line) {
    using Kind = ScriptEvent::Kind;
    std::istringstream words(body);
    std::string verb;
    words >> verb;
    ScriptEvent e;
    e.line = line;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Both bounds are inclusive. It must run before a branch indexes args, as it is what keeps
    // args[0] and its neighbours within the vector.
    const auto need = [&](std::size_t lo, std::size_t hi) {
        if (args.size() < lo || args.size() > hi) Fail(line, "wrong arguments to " + verb);
    };
    if (verb == "values") {
        need(3, 5);
        e.kind = Kind::kValues;
        e.values = {Number(args[0], line), Number(args[1], line), Number(args[2], line)};
        // Options follow the three numbers in either order: "values 40 30 20 no-curve" has four
        // arguments, so the loop sees just index 3.
        for (std::size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "no-curve")
                e.values.draw_curve = false;
            else if (args[i] == "no-ellipse")
                e.values.draw_ellipse = false;
            else
                Fail(line, "no option " + args[i]);
        }
    } else if (verb == "create" || verb == "repaint" || verb == "reset") {
        need(0, 0);
        e.kind = verb == "create"    ? Kind::kCreate
                 : verb == "repaint" ? Kind::kRepaint
                                     : Kind::kReset;
    } else if (verb == "edit") {
        need(1, 2);
        e.kind = Kind::kEdit;
        e.field = FieldNamed(args[0], line);
        // With the field alone, the text keeps its default. A text cannot contain a space, since
        // "edit a 1 2" splits into three arguments and is refused.
        if (args.size() == 2) e.text = args[1];
    } else if (verb == "spin") {
        need(2, 2);
        e.kind = Kind::kSpin;
        e.field = FieldNamed(args[0], line);
        e.count = Number(args[1], line);
        // The sign is the direction and the size the number of steps, so zero would play as an
        // event that does nothing.
        if (e.count == 0) Fail(line, "a spin of no steps");
    } else if (verb == "toggle") {
        need(2, 2);
        e.kind = Kind::kToggle;
        if (args[0] != "curve" && args[0] != "ellipse") Fail(line, "no box " + args[0]);
        if (args[1] != "on" && args[1] != "off") Fail(line, "on or off, not " + args[1]);
        e.box = args[0] == "curve" ? Box::kCurve : Box::kEllipse;
        e.on = args[1] == "on";
    } else if (verb == "tick") {
        need(0, 1);
        e.kind = Kind::kTick;
        if (!args.empty()) e.count = Number(args[0], line);
        // The test stands outside the if, so it covers the default count as well as a given one.
        if (e.count < 1) Fail(line, "at least one tick");
    } else if (verb == "step" || verb == "back") {
        need(0, 1);
        e.kind = verb == "step" ? Kind::kStep : Kind::kBack;
        if (!args.empty()) e.count = Number(args[0], line);
        if (e.count < 1) Fail(line, "at least one " + verb);
    } else if (verb == "goto") {
        need(1, 1);
        e.kind = Kind::kGoTo;
        // Passed on as written, negative numbers included; no range is checked here.
        e.count = Number(args[0], line);
    } else if (verb == "next-axis-end" || verb == "previous-axis-end") {
        need(0, 0);
        e.kind = verb == "next-axis-end" ? Kind::kNextAxisEnd : Kind::kPreviousAxisEnd;
    } else if (verb == "pace") {
        need(2, 2);
        e.kind = Kind::kPace;
        const std::optional<Pace> pace = PaceNamed(args[0]);
        if (!pace) Fail(line, "no pace " + args[0]);
        e.pace = *pace;
        e.ms = Number(args[1], line);
    } else if (verb == "start" || verb == "stop" || verb == "due" || verb == "resume") {
        need(1, 1);
        e.kind = verb == "start"  ? Kind::kStart
                 : verb == "stop" ? Kind::kStop
                 : verb == "due"  ? Kind::kDue
                                  : Kind::kResume;
        e.ms = Number(args[0], line);
    } else {
        Fail(line, "no event " + verb);
    }
    return e;
}

std::string Hex(std::uint64_t v) {
    // Sixteen digits and the terminating NUL. Zero padding keeps the width fixed: 255 becomes
    // 00000000000000ff.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// The session's view in these runs: the drawing core's kept frame.
class CoreView : public SessionView {
public:
    PassSize NextPassSize() const override { return kScriptArea; }
    void PrepareFrame(const PassSize& size) override { renderer_.Prepare(size); }
    void ShowFrame(const FrameRecord& record) override { renderer_.Paint(record); }
    const PixelImage& Frame() const { return renderer_.Frame(); }

private:
    // Must stay declared before renderer_: members are initialised in declaration order, and
    // renderer_ is constructed from letters_.
    BakedLetters letters_;
    FrameRenderer renderer_{letters_};
};

}  // namespace

// Each line holds a script heading, an event with an optional expected outcome, or nothing. "edit
// a 25 => passed cleared" splits at the arrow into the event "edit a 25 " and two outcome words.
// Events join the script most recently opened.
std::vector<Script> ParseScripts(std::string_view text) {
    std::vector<Script> scripts;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so that the numbers in errors and
        // reports match the text.
        ++number;
        // The comment goes first, so an arrow inside it is not taken for an expected outcome.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string body = line, expect;
        const auto arrow = line.find("=>");
        if (arrow != std::string::npos) {
            body = line.substr(0, arrow);
            expect = line.substr(arrow + 2);
        }
        std::istringstream first(body);
        std::string verb;
        if (!(first >> verb)) {
            if (arrow != std::string::npos) Fail(number, "an outcome without an event");
            continue;
        }
        if (verb == "script") {
            std::string name;
            // The name is the rest of the line, so it may contain spaces; those around it are
            // dropped.
            std::getline(first >> std::ws, name);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (name.empty()) Fail(number, "a script without a name");
            scripts.push_back({name, {}});
            continue;
        }
        if (scripts.empty()) Fail(number, "an event before the first script");
        ScriptEvent e = ParseEvent(body, number);
        if (arrow != std::string::npos) {
            std::istringstream words(expect);
            e.expect = OutcomeOf(words, number);
        }
        scripts.back().events.push_back(std::move(e));
    }
    return scripts;
}

std::vector<Script> KeptScripts() {
    return ParseScripts(kKeptScriptsText);
}

// The reverse of OutcomeOf. The order is fixed, so equal outcomes always give equal text, whatever
// order a script listed them in.
std::string OutcomeWords(const Outcome& o) {
    std::string words;
    const auto add = [&](bool flag, const char* word) {
        if (!flag) return;
        if (!words.empty()) words += ' ';
        words += word;
    };
    add(o.passed, "passed");
    add(o.curve_cleared, "cleared");
    add(o.restarted, "restarted");
    add(o.reset, "reset");
    add(o.started, "started");
    add(o.stopped, "stopped");
    add(o.stepped, "stepped");
    add(o.stepped_back, "back");
    add(o.reached, "reached");
    add(o.paced, "paced");
    return words.empty() ? "nothing" : words;
}

// Folds each byte in by xor, then multiply, wrapping at 64 bits, so the order of pixels matters.
// Bytes are taken by shifting, lowest first, which makes the digest independent of the CPU's byte
// order. The stride counts pixels, not bytes, and padding beyond width is not read.
std::uint64_t FrameDigest(const std::uint32_t* pixels, int width, int height, int stride) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto add = [&h](std::uint32_t byte) {
        h ^= byte;
        h *= 0x100000001b3ull;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            add(p & 0xFF);
            add((p >> 8) & 0xFF);
            add((p >> 16) & 0xFF);
            // The top byte is hashed as a constant, so two frames that differ only there have the
            // same digest.
            add(0xFF);
        }
    }
    return h;
}

// Plays the ticks without a view and paints just the last record. Area and hash are those of
// RunScript, so the two digests can be compared.
std::uint64_t TicksFrameDigest(const FrameValues& values, int ticks) {
    Session session(values);
    session.Create(kScriptArea.width);
    session.SetSize(kScriptArea);
    session.Repaint();
    session.SetRunning(true, 0);
    for (int i = 0; i < ticks; ++i) session.Tick();
    BakedLetters letters;
    FrameRenderer renderer(letters);
    renderer.Prepare(kScriptArea);
    renderer.Paint(session.Shown());
    const PixelImage& frame = renderer.Frame();
    return FrameDigest(frame.Bits(), frame.Width(), frame.Height(), frame.Stride());
}

// Reports come in the order of the events, one for each, even for those that change nothing. The
// expected outcomes are not looked at here.
std::vector<EventReport> RunScript(const Script& script) {
    using Kind = ScriptEvent::Kind;
    FrameValues start;
    // The session needs its values at construction, so they are gathered beforehand: a values
    // event counts from the start wherever it stands, and the last one wins.
    for (const ScriptEvent& e : script.events)
        if (e.kind == Kind::kValues) start = e.values;
    Session session(start);
    CoreView view;
    session.SetView(&view);
    constexpr std::int64_t kNsPerMs = 1'000'000;
    std::vector<EventReport> reports;
    for (const ScriptEvent& e : script.events) {
        Outcome o;
        switch (e.kind) {
            case Kind::kValues:
                break;
            case Kind::kCreate:
                session.Create(kScriptArea.width);
                break;
            case Kind::kRepaint:
                o = session.Repaint();
                break;
            case Kind::kEdit:
                o = session.Edit(e.field, e.text);
                break;
            case Kind::kSpin:
                // Takes single steps: "spin a -3" calls Spin with -1 three times. Outcomes are
                // merged with |=, so the one report tells what happened at any of them, while the
                // state it holds is that after the last.
                for (int i = 0; i < std::abs(e.count); ++i)
                    o |= session.Spin(e.field, e.count > 0 ? 1 : -1);
                break;
            case Kind::kToggle:
                o = session.Toggle(e.box, e.on);
                break;
            case Kind::kReset:
                o = session.Reset();
                break;
            case Kind::kStart:
            case Kind::kStop:
                // Script times are in milliseconds, the session's in nanoseconds: 16 becomes
                // 16,000,000. The constant is 64-bit, so the product is too.
                o = session.SetRunning(e.kind == Kind::kStart, e.ms * kNsPerMs);
                break;
            case Kind::kTick:
                for (int i = 0; i < e.count; ++i) o |= session.Tick();
                break;
            case Kind::kDue:
                o = session.RunDueTicks(e.ms * kNsPerMs);
                break;
            case Kind::kResume:
                session.Resume(e.ms * kNsPerMs);
                break;
            case Kind::kStep:
                for (int i = 0; i < e.count; ++i) o |= session.StepForward();
                break;
            case Kind::kBack:
                for (int i = 0; i < e.count; ++i) o |= session.StepBack();
                break;
            case Kind::kGoTo:
                o = session.GoToMoment(e.count);
                break;
            case Kind::kNextAxisEnd:
            case Kind::kPreviousAxisEnd: {
                const std::optional<int> k = e.kind == Kind::kNextAxisEnd
                                                 ? session.NextAxisEnd()
                                                 : session.PreviousAxisEnd();
                // Without an axis end to go to, the session is left alone and the outcome stays
                // "nothing".
                if (k) o = session.GoToMoment(*k);
                break;
            }
            case Kind::kPace:
                o = session.SetPace(e.pace, e.ms * kNsPerMs);
                break;
        }
        EventReport r;
        r.line = e.line;
        r.outcome = o;
        r.roll_param = session.Roll().RollParam();
        r.trace_count = session.Roll().TraceCount();
        r.running = session.Running();
        const PixelImage& frame = view.Frame();
        // Until the view has a frame there are no pixels to hash, and the digest keeps its
        // default.
        if (!frame.IsNull())
            r.frame_digest =
                FrameDigest(frame.Bits(), frame.Width(), frame.Height(), frame.Stride());
        if (session.Shown().valid) r.description = DescribeScene(session.Facts());
        // Made from the merged outcome, so an event of many ticks gives at most one announcement.
        if (const Announcement said = AnnouncementOf(o))
            r.announcement = FilledAnnouncement(said.source, said.number);
        r.moment = session.Moment();
        r.from_start = session.RollFromStart();
        r.values = session.Values();
        reports.push_back(std::move(r));
    }
    return reports;
}

// Eight fields separated by tabs. The roll parameter is written as its bit pattern, so even a
// difference in the last bit shows, which rounded decimals could hide: 0.5 becomes
// 3fe0000000000000.
std::string ReportLine(const EventReport& r) {
    return std::to_string(r.line) + '\t' + OutcomeWords(r.outcome) + '\t' +
           Hex(BitCast<std::uint64_t>(r.roll_param)) + '\t' + std::to_string(r.trace_count) + '\t' +
           (r.running ? "1" : "0") + '\t' + Hex(r.frame_digest) + '\t' + r.announcement + '\t' +
           r.description;
}

}  // namespace kurvolant::test
