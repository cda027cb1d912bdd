// Time in the user's hands: steps, backs, go-tos and the pace, on the session without pixels.
// Each moment returned to must be the moment as it was first reached: the same t to the bit, the
// same trace point for point, the same record; the frames themselves are compared with `--ticks`
// by the event scripts (session_scripts_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "geometry/angles.h"
#include "session/announcements.h"
#include "session/session.h"

namespace kurvolant {
namespace {

constexpr PassSize kArea{1006, 497, 1.0};

// What a pass showed, copied out of the store (which the next pass overwrites).
struct Shot {
    double t = 0.0;
    std::vector<TracePoint> trace;
    std::int32_t after = 0;
    bool operator==(const Shot&) const = default;
};

class CountingView : public SessionView {
public:
    PassSize NextPassSize() const override { return size; }
    void PrepareFrame(const PassSize&) override {
        if (refuse) throw std::runtime_error("no frame");
    }
    void ShowFrame(const FrameRecord& r) override {
        shots.push_back({r.roll_param, {r.trace.begin(), r.trace.end()}, r.trace_after});
    }
    PassSize size = kArea;
    bool refuse = false;
    std::vector<Shot> shots;
};

// The state itself: t and the stored trace.
Shot StateOf(const Session& s) {
    const auto trace = s.Roll().Trace();
    return {s.Roll().RollParam(), {trace.begin(), trace.end()}, s.Roll().TraceCount()};
}

struct Opened {
    explicit Opened(const FrameValues& v = {}, int create_width = kArea.width) : s(v) {
        s.SetView(&view);
        s.Create(create_width);
        s.Repaint();
    }
    CountingView view;
    Session s;
};

// Forward by steps, then back one moment at a time and by go-tos in any order: every moment is
// what it was, shown by exactly one pass each, down to moment 0 and across a wrap of the trace
// (a store sized for a narrower area than the one drawn wraps within the roll).
TEST(SessionMoments, BackAndGoToReturnToEachMomentExactly) {
    struct Case {
        const char* what;
        FrameValues values;
        int create_width;
        int steps;
    };
    const Case cases[] = {
        {"the vertex roll", {160, 25, 160, true, true}, 1006, 120},
        {"a wrap within the roll", {25, 25, 25, true, true}, 300, 900},
        {"no curve, no ellipse", {90, 40, 0, false, false}, 1006, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened r(c.values, c.create_width);
        std::vector<Shot> frames{r.view.shots.back()}, states{StateOf(r.s)};
        bool wrapped = false;
        for (int k = 1; k <= c.steps; ++k) {
            const Outcome o = r.s.StepForward();
            ASSERT_TRUE(o.stepped && o.passed && !o.restarted) << k;
            ASSERT_EQ(r.s.Moment(), k);
            EXPECT_EQ(o.moment, k);
            wrapped |= r.s.Roll().TraceCount() < states.back().after;
            frames.push_back(r.view.shots.back());
            states.push_back(StateOf(r.s));
        }
        EXPECT_EQ(wrapped, c.create_width < 1006);
        for (int k = c.steps - 1; k >= 0; --k) {
            const std::size_t before = r.view.shots.size();
            const Outcome o = r.s.StepBack();
            ASSERT_TRUE(o.stepped_back && o.passed && !o.restarted) << k;
            ASSERT_EQ(r.view.shots.size(), before + 1);
            ASSERT_EQ(r.s.Moment(), k);
            ASSERT_EQ(r.view.shots.back(), frames[k]) << k;
            ASSERT_EQ(StateOf(r.s), states[k]) << k;
        }
        EXPECT_TRUE(r.s.StepBack().Nothing());  // nothing before moment 0
        EXPECT_GT(r.s.RollMoments(), c.steps);  // worked out ahead, without a pass
        for (const int k : {c.steps, 0, c.steps / 2, c.steps / 2 + 1, 1, c.steps - 1}) {
            const std::size_t before = r.view.shots.size();
            const Outcome o = r.s.GoToMoment(k);
            ASSERT_TRUE(o.reached && o.passed && !o.restarted) << k;
            EXPECT_EQ(o.moment, k);
            ASSERT_EQ(r.view.shots.size(), before + 1) << k;
            EXPECT_EQ(r.view.shots.back(), frames[k]) << k;
            EXPECT_EQ(StateOf(r.s), states[k]) << k;
        }
        // And on from a moment gone back to, as the first time.
        r.s.GoToMoment(c.steps / 2);
        r.s.StepForward();
        EXPECT_EQ(StateOf(r.s), states[c.steps / 2 + 1]);
    }
}

// Moments the roll never reached by hand are worked out ahead exactly as the steps would reach
// them; beyond the roll the go-to holds to its last moment, and the step from there runs off.
TEST(SessionMoments, WorkedOutAheadAsTheStepsGo) {
    CountingView view;
    view.size = {300, 300, 1.0};
    Session ahead({120, 60, 60, true, true});
    ahead.SetView(&view);
    ahead.Create(300);
    ahead.Repaint();
    const int moments = ahead.RollMoments();
    ASSERT_GT(moments, 50);
    ASSERT_LT(moments, kMomentsAhead);
    EXPECT_EQ(view.shots.size(), 1u);  // no pass for it

    CountingView by_hand_view;
    by_hand_view.size = view.size;
    Session by_hand({120, 60, 60, true, true});
    by_hand.SetView(&by_hand_view);
    by_hand.Create(300);
    by_hand.Repaint();
    for (int k = 1; k < moments; ++k) ASSERT_FALSE(by_hand.StepForward().restarted) << k;
    ahead.GoToMoment(moments - 1);
    EXPECT_EQ(StateOf(ahead), StateOf(by_hand));
    EXPECT_EQ(view.shots.back(), by_hand_view.shots.back());

    ahead.GoToMoment(3);
    const Outcome beyond = ahead.GoToMoment(moments + 500);
    EXPECT_EQ(beyond.moment, moments - 1);
    EXPECT_EQ(StateOf(ahead), StateOf(by_hand));
    EXPECT_TRUE(ahead.GoToMoment(moments - 1).Nothing());  // there already
    EXPECT_EQ(ahead.GoToMoment(-4).moment, 0);

    // The step that runs off begins a roll: its moment 0 is the run-off's frame, t = 0.
    ahead.GoToMoment(moments - 1);
    const Outcome off = ahead.StepForward();
    EXPECT_TRUE(off.stepped && off.restarted);
    EXPECT_EQ(ahead.Moment(), 0);
    EXPECT_EQ(ahead.Roll().RollParam(), 0.0);
    EXPECT_FALSE(ahead.RollFromStart());
    const Shot run_off = view.shots.back();
    EXPECT_TRUE(ahead.StepBack().Nothing());
    ahead.StepForward();
    ahead.StepForward();
    ahead.GoToMoment(0);
    EXPECT_EQ(view.shots.back(), run_off);  // shown again, not run off again
    EXPECT_EQ(ahead.Roll().RollParam(), 0.0);
    EXPECT_EQ(ahead.Roll().TraceCount(), 0);
}

// A roll longer than `ticks` takes is looked ahead only to moment 10,000; steps go on past it,
// and back again.
TEST(SessionMoments, TheLookAheadStopsAtMomentTenThousand) {
    CountingView view;
    view.size = {12000, 497, 1.0};
    Session s({25, 25, 25, true, true});
    s.SetView(&view);
    s.Create(12000);
    s.Repaint();
    EXPECT_EQ(s.RollMoments(), kMomentsAhead + 1);
    EXPECT_EQ(s.GoToMoment(kMomentsAhead + 7).moment, kMomentsAhead);
    const Shot last = StateOf(s);
    EXPECT_EQ(s.LinkTicks(), kMomentsAhead);
    EXPECT_TRUE(s.StepForward().stepped);
    EXPECT_EQ(s.Moment(), kMomentsAhead + 1);
    EXPECT_EQ(s.LinkTicks(), std::nullopt);  // past what `ticks` takes
    EXPECT_EQ(s.RollMoments(), kMomentsAhead + 2);
    EXPECT_TRUE(s.StepBack().stepped_back);
    EXPECT_EQ(StateOf(s), last);
}

// A link keeps the frame shown when it carries its moment, or when the frame is the start pose
// (toggled or not), which a link without `ticks` opens.
TEST(SessionMoments, ALinkSaysWhenItLosesTheFrame) {
    Opened r;
    EXPECT_FALSE(r.s.LinkLosesFrame());  // the start
    r.s.Toggle(Box::kEllipse, false);
    EXPECT_EQ(r.s.LinkTicks(), std::nullopt);
    EXPECT_FALSE(r.s.LinkLosesFrame());  // still the start pose
    r.s.Reset();
    r.s.StepForward();
    EXPECT_FALSE(r.s.LinkLosesFrame());  // moment 1 goes into the link
    r.s.Repaint();
    EXPECT_TRUE(r.s.LinkLosesFrame());  // no moment, away from the start
    r.s.SetRunning(true, 0);
    EXPECT_FALSE(r.s.LinkLosesFrame());  // running: the link is the setting, as ever
}

// Which states are moments of which roll, and which rolls are `--ticks`.
TEST(SessionMoments, WhatCountsAsAMoment) {
    Opened r;
    EXPECT_EQ(r.s.Moment(), 0);  // the first paint: the start's roll
    EXPECT_TRUE(r.s.RollFromStart());
    r.s.StepForward();
    r.s.StepForward();
    EXPECT_EQ(r.s.Moment(), 2);
    EXPECT_EQ(r.s.LinkTicks(), 2);
    EXPECT_TRUE(r.s.Repaint().passed);
    EXPECT_EQ(r.s.Moment(), std::nullopt);  // a repaint's pass: no moment of the roll
    EXPECT_FALSE(r.s.RollFromStart());
    EXPECT_EQ(r.s.LinkTicks(), std::nullopt);
    EXPECT_TRUE(r.s.StepBack().Nothing());
    const Shot repainted = StateOf(r.s);
    r.s.StepForward();
    EXPECT_EQ(r.s.Moment(), 1);  // counting again from the repaint's state
    EXPECT_FALSE(r.s.RollFromStart());
    r.s.StepBack();
    EXPECT_EQ(StateOf(r.s), repainted);
    r.s.Toggle(Box::kCurve, false);
    EXPECT_EQ(r.s.Moment(), std::nullopt);
    r.s.Reset();
    EXPECT_EQ(r.s.Moment(), 0);
    EXPECT_TRUE(r.s.RollFromStart());
    r.s.Edit(Field::kA, "140");  // at the start pose: a roll like the start's
    EXPECT_EQ(r.s.Moment(), 0);
    EXPECT_TRUE(r.s.RollFromStart());
    r.s.StepForward();
    r.s.Edit(Field::kA, "120");  // rolled on: a roll of its own
    EXPECT_EQ(r.s.Moment(), 0);
    EXPECT_FALSE(r.s.RollFromStart());
    EXPECT_EQ(r.s.LinkTicks(), std::nullopt);

    // Running ticks are moments too, whatever the pace; a stop leaves one.
    r.s.Reset();
    r.s.SetPace(Pace::kQuarter, 0);
    r.s.SetRunning(true, 0);
    EXPECT_TRUE(r.s.StepForward().Nothing());
    EXPECT_TRUE(r.s.GoToMoment(5).Nothing());
    r.s.RunDueTicks(7 * PaceTickNs(Pace::kQuarter));
    EXPECT_EQ(r.s.LinkTicks(), std::nullopt);  // running: as ever
    r.s.SetRunning(false, 0);
    EXPECT_EQ(r.s.Moment(), 7);
    EXPECT_TRUE(r.s.RollFromStart());
    EXPECT_EQ(r.s.LinkTicks(), 7);

    // A tick by hand past where the rule would have restarted is no moment of the roll.
    Opened far({160, 160, 160, true, true});
    const int moments = far.s.RollMoments();
    for (int k = 1; k < moments; ++k) far.s.Tick();
    EXPECT_EQ(far.s.Moment(), moments - 1);
    EXPECT_FALSE(far.s.Tick().restarted);
    EXPECT_EQ(far.s.Moment(), std::nullopt);
}

// The axis ends: the moments whose t is nearest a multiple of pi/2, in both directions.
TEST(SessionMoments, AxisEndsAreTheMomentsNearestAQuarterTurn) {
    Opened r({160, 25, 160, true, true});
    EXPECT_EQ(r.s.NextAxisEnd(), 63);
    EXPECT_EQ(r.s.PreviousAxisEnd(), std::nullopt);  // moment 0 is one, but none before it
    r.s.GoToMoment(63);
    EXPECT_EQ(r.s.PreviousAxisEnd(), 0);
    std::vector<int> ends{0, 63};
    while (const std::optional<int> next = r.s.NextAxisEnd()) {
        ASSERT_GT(*next, ends.back());
        ends.push_back(*next);
        r.s.GoToMoment(*next);
    }
    ASSERT_GE(ends.size(), 4u);
    // The same moments found by stepping: those within half a tick of a quarter turn.
    const auto off = [](double t) { return std::abs(t - std::nearbyint(t / kHalfPi) * kHalfPi); };
    Opened check({160, 25, 160, true, true});
    std::vector<int> stepped{0};
    for (int k = 1; k <= ends.back(); ++k) {
        check.s.StepForward();
        if (off(check.s.Roll().RollParam()) < 0.0125) stepped.push_back(k);
    }
    EXPECT_EQ(stepped, ends);
    while (const std::optional<int> previous = r.s.PreviousAxisEnd()) {
        EXPECT_EQ(*previous, ends[ends.size() - 2]);
        ends.pop_back();
        r.s.GoToMoment(*previous);
    }
    EXPECT_EQ(ends.size(), 1u);
}

// A frame that cannot be had leaves the state and the moment as they were, for a back and a
// go-to as for every pass.
TEST(SessionMoments, AFrameThatCannotBeHadKeepsTheMoment) {
    Opened r;
    for (int k = 0; k < 12; ++k) r.s.StepForward();
    const Shot state = StateOf(r.s);
    r.view.refuse = true;
    EXPECT_THROW(r.s.StepBack(), std::runtime_error);
    EXPECT_THROW(r.s.GoToMoment(3), std::runtime_error);
    EXPECT_THROW(r.s.StepForward(), std::runtime_error);
    EXPECT_EQ(r.s.Moment(), 12);
    r.view.refuse = false;
    EXPECT_EQ(StateOf(r.s), state);
    EXPECT_TRUE(r.s.StepBack().stepped_back);
    EXPECT_EQ(r.s.Moment(), 11);
}

// The pace changes the clock, never t: the frame after N ticks is the same at every pace, a
// change while running runs no pass and says so once.
TEST(SessionMoments, ThePaceChangesTheClockOnly) {
    std::vector<Shot> after;
    for (const Pace pace : kPaces) {
        Opened r;
        const Outcome o = r.s.SetPace(pace, 0);
        EXPECT_EQ(o.paced, pace != Pace::kFull);
        EXPECT_TRUE(r.s.SetPace(pace, 0).Nothing());
        EXPECT_EQ(r.s.CurrentPace(), pace);
        EXPECT_EQ(r.s.TickNs(), PaceTickNs(pace));
        r.s.SetRunning(true, 0);
        r.s.RunDueTicks(30 * PaceTickNs(pace));
        EXPECT_EQ(r.s.Moment(), 30);
        after.push_back(r.view.shots.back());
    }
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(after[0], after[2]);

    Opened r;
    r.s.SetRunning(true, 0);
    r.s.RunDueTicks(95 * 1'000'000);
    const std::size_t passes = r.view.shots.size();
    const Outcome o = r.s.SetPace(Pace::kHalf, 95 * 1'000'000);
    EXPECT_TRUE(o.paced && !o.passed);
    EXPECT_EQ(r.view.shots.size(), passes);
    EXPECT_STREQ(AnnouncementFor(o), "Tempo halb so schnell.");
}

TEST(SessionMoments, SentencesForTheEar) {
    Outcome step;
    step.passed = step.stepped = true;
    Outcome back;
    back.passed = back.stepped_back = true;
    Outcome reached;
    reached.passed = reached.reached = true;
    reached.moment = 63;
    Outcome off = step;
    off.restarted = true;
    EXPECT_STREQ(AnnouncementFor(step), "Schritt vor.");
    EXPECT_STREQ(AnnouncementFor(back), "Schritt zurück.");
    EXPECT_STREQ(AnnouncementFor(off),
                 "Die Ellipse ist rechts hinausgerollt und beginnt von vorn.");
    const Announcement said = AnnouncementOf(reached);
    EXPECT_EQ(FilledAnnouncement(said.source, said.number), "Moment 63.");
    EXPECT_EQ(AnnouncementOf(step).number, -1);
    EXPECT_FALSE(AnnouncementOf(Outcome{}));
    std::vector<std::string> all = {AnnouncementFor(step), AnnouncementFor(back),
                                    FilledAnnouncement(said.source, said.number),
                                    SentenceFor(Saying::kLinkWithoutMoment)};
    for (const Pace p : kPaces) {
        Outcome paced;
        paced.paced = true;
        paced.pace = p;
        all.push_back(AnnouncementFor(paced));
    }
    for (const std::string& sentence : all) {
        EXPECT_EQ(sentence.find_first_of(":;"), std::string::npos) << sentence;
        EXPECT_EQ(sentence.back(), '.') << sentence;
    }
    EXPECT_NE(all[4], all[5]);
    EXPECT_NE(all[5], all[6]);
}

}  // namespace
}  // namespace kurvolant
