// The kept event scripts on the session: every event does what its line says it does, and the
// scripts reach what they are about. Their frames, states and words are compared with the kept
// record by SessionScripts.MatchTheKeptRecord, and through each face by the faces' tests.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/event_script.h"

namespace kurvolant::test {
namespace {

TEST(SessionScripts, EveryEventDoesWhatItsLineSays) {
    const std::vector<Script> scripts = KeptScripts();
    ASSERT_FALSE(scripts.empty());
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        const std::vector<EventReport> reports = RunScript(script);
        ASSERT_EQ(reports.size(), script.events.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const ScriptEvent& e = script.events[i];
            if (!e.expect) continue;
            EXPECT_EQ(OutcomeWords(reports[i].outcome), OutcomeWords(*e.expect))
                << "line " << e.line;
        }
    }
}

// What each kind of script is about must happen in it: a restart only while running or by a
// step, a wrap only of a full trace, a stall caught up by at most 50 ticks.
TEST(SessionScripts, ReachWhatTheyAreAbout) {
    bool restarted = false, wrapped = false, stalled = false;
    for (const Script& script : KeptScripts()) {
        const std::vector<EventReport> reports = RunScript(script);
        for (std::size_t i = 1; i < reports.size(); ++i) {
            const EventReport& before = reports[i - 1];
            const EventReport& r = reports[i];
            if (r.outcome.restarted) {
                restarted = true;
                EXPECT_TRUE(before.running || r.outcome.stepped)
                    << script.name << " line " << r.line;
                EXPECT_LT(r.roll_param, before.roll_param) << script.name << " line " << r.line;
            }
            if (script.events[i].kind == ScriptEvent::Kind::kTick && r.trace_count == 0 &&
                before.trace_count > 1000)
                wrapped = true;
            if (script.events[i].kind == ScriptEvent::Kind::kDue && r.running) {
                const double ticks = (r.roll_param - before.roll_param) / 0.025;
                if (!r.outcome.restarted) {
                    EXPECT_LE(ticks, 50.5) << script.name;
                }
                stalled |= script.events[i].ms - script.events[i - 1].ms > 1000 && ticks < 1.5;
            }
        }
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(stalled);
}

// Wherever a script leaves the state at moment k of a roll from the start, its frame is the frame
// of `--ticks k` with the script's values, run as the export runs it; and the scripts reach
// such moments by steps, backs and go-tos, at moments past 60 too.
TEST(SessionScripts, MomentsFromTheStartAreTheFramesOfThatManyTicks) {
    int compared = 0, far = 0;
    bool by[3] = {};
    for (const Script& script : KeptScripts()) {
        const std::vector<EventReport> reports = RunScript(script);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const EventReport& r = reports[i];
            if (!r.from_start || !r.outcome.passed) continue;
            ASSERT_TRUE(r.moment.has_value());
            EXPECT_EQ(r.frame_digest, TicksFrameDigest(r.values, *r.moment))
                << script.name << " line " << r.line << " moment " << *r.moment;
            ++compared;
            far += *r.moment > 60;
            by[0] |= r.outcome.stepped;
            by[1] |= r.outcome.stepped_back;
            by[2] |= r.outcome.reached;
        }
    }
    EXPECT_GT(far, 0);
    EXPECT_TRUE(by[0] && by[1] && by[2]);
    EXPECT_GT(compared, 10);
}

TEST(SessionScripts, MalformedLinesAreRefusedWithTheirNumber) {
    const char* bad[] = {
        "edit a 1",                      // before any script
        "script s\nedit q 1",            // no such field
        "script s\ntoggle curve maybe",  // neither on nor off
        "script s\ntick 0",              // no ticks
        "script s\ndue soon",            // not a number
        "script s\nrepaint => flew",     // no such outcome
        "script s\nwobble",              // no such event
        "script s\nstep 0",              // no steps
        "script s\ngoto",                // which moment
        "script s\npace 2 0",            // no such pace
        "script s\npace 0.5",            // when
        "script\nrepaint",               // a script without a name
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            ParseScripts(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind("line ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace kurvolant::test
