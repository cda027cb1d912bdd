#include "session/session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/announcements.h"
#include "session/error_text.h"
#include "session/spinner.h"
#include "session/suggested_name.h"

namespace kurvolant {
namespace {

constexpr PassSize kArea{1006, 497, 1.0};

// A view that records what it was shown, and refuses frames while told to.
class RecordingView : public SessionView {
public:
    PassSize NextPassSize() const override { return size; }
    void PrepareFrame(const PassSize&) override {
        if (refuse) throw std::runtime_error("no frame");
    }
    void ShowFrame(const FrameRecord& record) override { shown.push_back(record); }

    PassSize size = kArea;
    bool refuse = false;
    std::vector<FrameRecord> shown;
};

Session Started(RecordingView& view, const FrameValues& start = {}) {
    Session s(start);
    s.SetView(&view);
    s.Create(view.size.width);
    return s;
}

// A field's text is read once, on its edit, by the parameter rule; the description keeps what
// was typed. Only a curve (more than one point) counts as cleared.
TEST(SessionTest, EditsReadTheirTextOnceAndSayWhenACurveIsLost) {
    RecordingView view;
    Session s = Started(view);
    EXPECT_TRUE(s.Repaint().passed);
    Outcome o = s.Edit(Field::kA, "200");
    EXPECT_TRUE(o.passed);
    EXPECT_FALSE(o.curve_cleared);  // one point: nothing to lose
    EXPECT_EQ(s.Value(Field::kA), 160);
    EXPECT_EQ(s.Text(Field::kA), "200");
    EXPECT_EQ(view.shown.back().values.a, 160);
    const SceneFacts facts = s.Facts();
    EXPECT_EQ(facts.text_a, "200");
    EXPECT_EQ(facts.a, 160);
    s.Repaint();
    o = s.Edit(Field::kD, "$1F");
    EXPECT_TRUE(o.curve_cleared);
    EXPECT_EQ(s.Value(Field::kD), 31);
    EXPECT_EQ(s.Roll().TraceCount(), 1);  // cleared, then the edit's own pass
    s.Edit(Field::kB, "");
    EXPECT_EQ(s.Value(Field::kB), kAxisMin);
}

// A frame that cannot be had stops the pass before it moves anything: t, the trace and the
// record shown stay as they were; the next pass goes on as if none had been tried.
TEST(SessionTest, AFrameThatCannotBeHadChangesNothing) {
    RecordingView view;
    Session s = Started(view);
    for (int i = 0; i < 30; ++i) s.Tick();
    const double t = s.Roll().RollParam();
    const std::int32_t count = s.Roll().TraceCount();
    const std::vector<TracePoint> stored(s.Roll().TracePoints().begin(),
                                         s.Roll().TracePoints().end());
    const double shown_t = s.Shown().roll_param;
    view.refuse = true;
    for (const auto& event : std::vector<std::function<void()>>{
             [&] { s.Repaint(); }, [&] { s.Toggle(Box::kCurve, false); }}) {
        EXPECT_THROW(event(), std::runtime_error);
        EXPECT_EQ(s.Roll().RollParam(), t);
        EXPECT_EQ(s.Roll().TraceCount(), count);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), s.Roll().TracePoints().begin()));
        EXPECT_EQ(s.Shown().roll_param, shown_t);
    }
    view.refuse = false;
    EXPECT_TRUE(s.Repaint().passed);
    EXPECT_EQ(s.Roll().TraceCount(), count + 1);
}

// The run-off rule applies to every pass while the roll runs, edits and toggles included, and
// to none while it stands, however far it has rolled.
TEST(SessionTest, RunOffAppliesToEveryPassWhileRunningOnly) {
    RecordingView view;
    view.size = {200, 400, 1.0};
    Session s = Started(view, {160, 160, 160, true, true});
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(s.Tick().restarted) << i;
    EXPECT_FALSE(s.Toggle(Box::kCurve, false).restarted);
    const double far = s.Roll().RollParam();
    EXPECT_TRUE(s.SetRunning(true, 0).started);
    EXPECT_EQ(s.Roll().RollParam(), far);  // no pass of its own
    const Outcome o = s.Toggle(Box::kCurve, true);
    EXPECT_TRUE(o.restarted);
    EXPECT_EQ(s.Roll().RollParam(), 0.0);
    EXPECT_EQ(s.Roll().TraceCount(), 0);
    // The frame still shows where it left.
    EXPECT_EQ(view.shown.back().roll_param, far);
    s.SetRunning(false, 0);
    for (int i = 0; i < 200; ++i) s.Tick();
    s.SetRunning(true, 0);
    EXPECT_TRUE(s.Edit(Field::kA, "150").restarted);
}

TEST(SessionTest, StartAndStopSayWhatChanged) {
    Session s;
    s.Create(1006);
    s.SetSize(kArea);
    EXPECT_TRUE(s.SetRunning(true, 5).started);
    EXPECT_TRUE(s.SetRunning(true, 5).Nothing());
    EXPECT_TRUE(s.SetRunning(false, 9).stopped);
    EXPECT_TRUE(s.SetRunning(false, 9).Nothing());
    EXPECT_EQ(s.TakeDueTicks(1'000'000'000), 0);  // stopped: nothing is due
}

// The clock's ticks run through the session: each due tick is one tick and one pass.
TEST(SessionTest, DueTicksRunAsTicks) {
    RecordingView view;
    Session s = Started(view);
    s.Repaint();
    s.SetRunning(true, 0);
    const double t0 = s.Roll().RollParam();
    EXPECT_TRUE(s.RunDueTicks(kTickNs * 7 - 1).passed);
    EXPECT_EQ(view.shown.size(), 7u);
    Session by_hand;
    by_hand.Create(1006);
    by_hand.SetSize(kArea);
    by_hand.Repaint();
    for (int i = 0; i < 6; ++i) by_hand.Tick();
    EXPECT_EQ(s.Roll().RollParam(), by_hand.Roll().RollParam());
    EXPECT_GT(s.Roll().RollParam(), t0);
    EXPECT_TRUE(s.RunDueTicks(kTickNs * 7 - 1).Nothing());
}

TEST(SessionTest, AClosedSessionRunsNoPass) {
    RecordingView view;
    Session s = Started(view);
    s.Repaint();
    s.Close();
    EXPECT_TRUE(s.Shown().trace.empty());
    for (const Outcome& o : {s.Repaint(), s.Tick(), s.Reset(), s.Edit(Field::kA, "90"),
                             s.Toggle(Box::kEllipse, false), s.SetRunning(true, 0)})
        EXPECT_TRUE(o.Nothing());
    EXPECT_EQ(view.shown.size(), 1u);
    EXPECT_TRUE(s.Roll().TracePoints().empty());
}

// The spinner's step: from the field's plain decimal text (held to the range), else from its
// position; the field is edited only when its text changes.
TEST(SessionTest, SpinnerSteps) {
    struct Case {
        const char* text;
        int position, steps, lo, hi, want;
    };
    const Case cases[] = {
        {"100", 100, 1, 25, 160, 101},   {"200", 100, 1, 25, 160, 160},
        {"200", 100, -1, 25, 160, 159},  {"-7", 50, 1, 0, 160, 1},
        {"abc", 70, -1, 25, 160, 69},    {"", 25, -1, 25, 160, 25},
        {"+30", 0, 2, 25, 160, 32},      {"99999999999999", 0, -1, 0, 160, 159},
        {"12 ", 40, 1, 25, 160, 41},     {"$20", 33, 1, 25, 160, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinTarget(c.text, c.position, c.steps, {c.lo, c.hi}), c.want) << c.text;

    RecordingView view;
    Session s = Started(view);
    EXPECT_TRUE(s.Spin(Field::kB, 1).passed);
    EXPECT_EQ(s.Text(Field::kB), "71");
    s.Edit(Field::kB, "160");
    EXPECT_TRUE(s.Spin(Field::kB, 1).Nothing());  // at the top: the text stays, no pass
    EXPECT_EQ(s.Position(Field::kB), 160);
}

TEST(SessionTest, OneSentencePerEventForTheEar) {
    Outcome reset;
    reset.reset = reset.passed = reset.curve_cleared = true;
    Outcome cleared;
    cleared.passed = cleared.curve_cleared = true;
    Outcome restarted;
    restarted.passed = restarted.restarted = true;
    Outcome both = cleared;
    both.restarted = true;
    Outcome passed;
    passed.passed = true;
    EXPECT_STREQ(AnnouncementFor(reset),
                 "Zurückgesetzt. Die Ellipse steht am Anfang, die Kurve ist gelöscht.");
    EXPECT_STREQ(AnnouncementFor(cleared), "Neue Werte. Die Kurve beginnt neu.");
    EXPECT_STREQ(AnnouncementFor(both), "Neue Werte. Die Kurve beginnt neu.");
    EXPECT_STREQ(AnnouncementFor(restarted),
                 "Die Ellipse ist rechts hinausgerollt und beginnt von vorn.");
    EXPECT_EQ(AnnouncementFor(passed), nullptr);
    std::vector<const char*> all = {AnnouncementFor(reset), AnnouncementFor(cleared),
                                    AnnouncementFor(restarted)};
    for (const Saying s : {Saying::kSaved, Saying::kNotSaved, Saying::kAnimationSaved,
                           Saying::kAnimationNotSaved, Saying::kImageCopied, Saying::kImageNotCopied,
                           Saying::kNoImageCopy, Saying::kLinkCopied, Saying::kLinkShown})
        all.push_back(SentenceFor(s));
    for (const char* sentence : all) {
        EXPECT_EQ(std::strpbrk(sentence, ":;"), nullptr) << sentence;
        EXPECT_EQ(sentence[std::strlen(sentence) - 1], '.') << sentence;
    }
}

TEST(SessionTest, ErrorTextsAndFileNames) {
    EXPECT_EQ(ErrorReportText("Kein Bild"), "Kein Bild.");
    EXPECT_EQ(ErrorReportText("Kein Bild."), "Kein Bild.");
    EXPECT_EQ(ErrorReportText("Fehler!"), "Fehler!");    // '!' sorts below '.'
    EXPECT_EQ(ErrorReportText("zu groß"), "zu groß.");  // a character beyond ASCII
    EXPECT_EQ(ErrorReportText("(5)"), "(5)");
    EXPECT_EQ(ErrorReportText(""), "");
    EXPECT_EQ(SuggestedFileName({100, 70, 0}, "svg"), "kurvolant-a100-b70-d0.svg");
}

}  // namespace
}  // namespace kurvolant
