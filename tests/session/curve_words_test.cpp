#include "session/curve_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/roll_pose.h"
#include "session/announcements.h"
#include "session/scene_description.h"
#include "session/session.h"

namespace kurvolant::test {
extern const char* const kCatalogueText;  // i18n/kurvolant_en.ts, compiled in
}  // namespace kurvolant::test

namespace kurvolant {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr PassSize kArea{1006, 497, 1.0};

// The record of a frame at t with an empty trace.
FrameRecord RecordAt(int a, int b, int d, double t) {
    FrameRecord r;
    r.valid = true;
    r.values = {a, b, d, true, true};
    r.size = kArea;
    r.roll_param = t;
    r.points = ComputeFramePoints(a, b, d, t, kArea.height);
    return r;
}

double HeightInFrame(const FramePoints& f) {
    return f.pose.y0 - f.tracer.Y;
}

Session Started(const FrameValues& values) {
    Session s(values);
    s.SetSize(kArea);
    s.Create(kArea.width);
    return s;
}

// The height formula is the frame's own: P's distance above the ground row, on both branches of
// the pose and for a < b, a = b, d = 0 and d > a.
TEST(CurveWords, HeightIsPAboveTheGroundInTheFrame) {
    struct Case {
        int a, b, d;
        double t;
    };
    const Case cases[] = {
        {100, 70, 50, 0.3},  {100, 70, 50, 2.0},   {100, 70, 50, kPi / 2}, {25, 160, 0, 4.0},
        {160, 25, 160, 3.1}, {160, 160, 100, 5.5}, {60, 90, 120, 10.0},    {160, 25, 0, 12.9},
    };
    for (const Case& c : cases) {
        const FramePoints f = ComputeFramePoints(c.a, c.b, c.d, c.t, kArea.height);
        EXPECT_NEAR(TracerHeight(c.a, c.b, c.d, c.t), HeightInFrame(f), 1e-9)
            << c.a << " " << c.b << " " << c.d << " t " << c.t;
    }
}

// The lowest and highest height by brute force: every t of a fine grid over half a turn (the
// height is even in t), then finer grids around the best samples.
HeightRange ScannedRange(int a, int b, int d) {
    const auto h = [&](double t) { return TracerHeight(a, b, d, t); };
    const auto best = [&](bool highest) {
        const auto better = [&](double x, double y) { return highest ? x > y : x < y; };
        constexpr int kSteps = 4000;
        double width = kPi / kSteps, at = 0.0, value = h(0.0);
        for (int i = 1; i <= kSteps; ++i) {
            const double t = kPi * i / kSteps;
            if (better(h(t), value)) at = t, value = h(t);
        }
        for (int round = 0; round < 4; ++round) {
            const double from = std::max(0.0, at - width), to = std::min(kPi, at + width);
            for (int i = 0; i <= 400; ++i) {
                const double t = from + (to - from) * i / 400;
                if (better(h(t), value)) at = t, value = h(t);
            }
            width = (to - from) / 200;
        }
        return value;
    };
    return {best(false), best(true)};
}

// The exact extremes hold every height a dense scan finds and lie within 1e-9 of its best, on a
// grid of a, b, d: d = 0, d = a, d > a, a = b, a < b. The scan's heights carry the rounding of
// their sine, cosine and root, a few ulps: near t = 0 and pi they come out that much beyond the
// exact a - d and a + d.
TEST(CurveWords, ExtremesHoldADenseScanAndMatchIt) {
    constexpr double kRounding = 1e-12;  // some twenty ulps of the largest height, 320
    for (const int a : {25, 60, 100, 160})
        for (const int b : {25, 70, 100, 160})
            for (const int d : {0, a / 2, a, std::min(a + 40, 160), 160}) {
                const HeightRange exact = TracerHeightRange(a, b, d);
                const HeightRange scan = ScannedRange(a, b, d);
                EXPECT_LE(exact.lowest, scan.lowest + kRounding) << a << " " << b << " " << d;
                EXPECT_GE(exact.highest, scan.highest - kRounding) << a << " " << b << " " << d;
                EXPECT_NEAR(exact.lowest, scan.lowest, 1e-9) << a << " " << b << " " << d;
                EXPECT_NEAR(exact.highest, scan.highest, 1e-9) << a << " " << b << " " << d;
            }
}

// The kind follows d against a (a line for a circle's centre); one repeat later P is where it
// was, shifted by the repeat's length; with d > 0 half a turn is no repeat.
TEST(CurveWords, KindAndRepeatFollowTheValues) {
    struct Case {
        int a, b, d;
        CurveKind kind;
    };
    const Case cases[] = {
        {100, 100, 0, CurveKind::kLine},   {100, 70, 0, CurveKind::kWave},
        {25, 160, 0, CurveKind::kWave},    {100, 70, 50, CurveKind::kWave},
        {100, 100, 40, CurveKind::kWave},  {70, 100, 70, CurveKind::kCusps},
        {160, 25, 160, CurveKind::kCusps}, {60, 90, 120, CurveKind::kLoops},
        {100, 70, 160, CurveKind::kLoops},
    };
    constexpr double t0 = 0.7;
    for (const Case& c : cases) {
        const CurveFacts f = CurveFactsOf(RecordAt(c.a, c.b, c.d, t0));
        EXPECT_EQ(f.kind, c.kind) << c.a << " " << c.b << " " << c.d;
        const FramePoints here = ComputeFramePoints(c.a, c.b, c.d, t0, kArea.height);
        if (c.kind == CurveKind::kLine) {
            EXPECT_EQ(f.repeat_length, 0.0);
            EXPECT_EQ(f.heights.lowest, f.heights.highest);
            for (const double t : {0.0, 1.0, 2.5, 4.0})
                EXPECT_NEAR(HeightInFrame(ComputeFramePoints(c.a, c.b, c.d, t, kArea.height)),
                            f.heights.lowest, 1e-9);
            continue;
        }
        EXPECT_EQ(f.repeat_half, c.d == 0);
        const double period = c.d == 0 ? kPi : 2 * kPi;
        const FramePoints later = ComputeFramePoints(c.a, c.b, c.d, t0 + period, kArea.height);
        EXPECT_NEAR(later.tracer.X - here.tracer.X, f.repeat_length, 1e-6) << c.a << " " << c.b;
        EXPECT_NEAR(later.tracer.Y, here.tracer.Y, 1e-9);
        if (c.d > 0) {
            const FramePoints half = ComputeFramePoints(c.a, c.b, c.d, t0 + kPi, kArea.height);
            EXPECT_GT(std::abs(HeightInFrame(half) - HeightInFrame(here)), 1.0);
        }
    }
}

// The drawn curve has begun one repeat more with every whole period of t since it began
// (checked away from the period's ends); nothing drawn begins none.
TEST(CurveWords, RepeatsBegunCountTheDrawnPeriods) {
    EXPECT_EQ(CurveFactsOf(RecordAt(100, 70, 50, 1.0)).repeats_begun, 0);
    Session s = Started({100, 70, 50, true, true});
    s.Repaint();
    const double t0 = s.Shown().roll_param;
    int seen = 0;
    for (int i = 0; i < 400; ++i) {
        s.Tick();
        const double periods = (s.Shown().roll_param - t0) / (2 * kPi);
        const double part = periods - std::floor(periods);
        if (part < 0.05 || part > 0.95) continue;
        const CurveFacts f = s.Curve();
        EXPECT_EQ(f.repeats_begun, static_cast<int>(periods) + 1) << "t " << s.Shown().roll_param;
        EXPECT_EQ(f.drawn_points, i + 2);
        seen = std::max(seen, f.repeats_begun);
    }
    EXPECT_EQ(seen, 2);
}

// Around the top (t = pi) and the cusp (t = 2 pi) of a = 160, b = 25, d = 160: the tick
// nearest the turn says so, the ticks before rise (fall), those after fall (rise); the drawn
// points there say the same against their neighbours.
TEST(CurveWords, MotionTurnsAtTheTickNearestTheApex) {
    struct Turn {
        double t;
        Motion turn, before, after;
    };
    const Turn turns[] = {{kPi, Motion::kTurnHigh, Motion::kRising, Motion::kFalling},
                          {2 * kPi, Motion::kTurnLow, Motion::kFalling, Motion::kRising}};
    Session s = Started({160, 25, 160, true, true});
    std::vector<double> ts;
    std::vector<Motion> motions;
    while (ts.empty() || ts.back() < 2 * kPi + 0.3) {
        s.Tick();
        ASSERT_FALSE(s.Shown().trace.empty());
        ts.push_back(s.Shown().roll_param);
        motions.push_back(s.Curve().motion);
    }
    ASSERT_EQ(s.Shown().trace.size(), ts.size());  // one point a tick, no wrap, no run-off
    for (const Turn& turn : turns) {
        int turns_seen = 0;
        for (std::size_t i = 1; i + 1 < ts.size(); ++i) {
            const double from = ts[i] - turn.t;
            if (std::abs(from) > 0.3) continue;
            const Motion want = std::abs(from) < 0.0125 ? turn.turn
                                : from < 0              ? turn.before
                                                        : turn.after;
            turns_seen += want == turn.turn;
            EXPECT_EQ(motions[i], want) << "t " << ts[i];
            const auto point = PointFactsOf(s.Shown(), static_cast<int>(i));
            ASSERT_TRUE(point);
            EXPECT_EQ(point->motion, want) << "point at t " << ts[i];
        }
        EXPECT_EQ(turns_seen, 1);
    }
}

// Stopped, the description ends with the curve in words; running, it says only that it rolls
// (its text stays from tick to tick).
TEST(CurveWords, OnlyAStoppedDescriptionSaysTheCurve) {
    Session s = Started({60, 90, 120, true, true});
    s.Repaint();
    const std::string first = DescribeScene(s.Facts());
    EXPECT_TRUE(first.ends_with(DescribeCurve(s.Curve()))) << first;
    s.SetRunning(true, 0);
    s.Tick();
    EXPECT_FALSE(s.Facts().curve);
    const std::string running = DescribeScene(s.Facts());
    EXPECT_TRUE(running.ends_with("Die Ellipse rollt.")) << running;
    s.SetRunning(false, 0);
    const std::string stopped = DescribeScene(s.Facts());
    EXPECT_TRUE(stopped.ends_with(DescribeCurve(s.Curve()))) << stopped;
    EXPECT_NE(stopped, first);
}

// A view that counts the frames it was shown.
class CountingView : public SessionView {
public:
    PassSize NextPassSize() const override { return kArea; }
    void PrepareFrame(const PassSize&) override {}
    void ShowFrame(const FrameRecord&) override { ++shown; }
    int shown = 0;
};

// The explored point starts at the newest, is held to the trace's ends, stays on its point
// while the trace grows, runs no pass, and is forgotten once a pass leaves fewer points.
TEST(CurveWords, ExploredPointIsHeldToTheTraceAndForgottenAfterAClear) {
    CountingView view;
    Session s;
    s.SetView(&view);
    EXPECT_FALSE(s.Explore(1));  // nothing drawn yet
    s.Create(kArea.width);
    for (int i = 0; i < 21; ++i) s.Tick();
    const int frames = view.shown;
    EXPECT_FALSE(s.Explored());
    EXPECT_EQ(s.Explore(0), 20);
    EXPECT_EQ(s.Explore(-5), 15);
    EXPECT_EQ(s.Explore(-100), 0);
    EXPECT_EQ(s.Explore(3), 3);
    EXPECT_EQ(s.Explore(1000), 20);
    EXPECT_EQ(s.Explore(-17), 3);
    EXPECT_EQ(view.shown, frames);  // the point is the face's mark, in no frame
    const TracePoint at = s.Shown().trace[3];
    for (int i = 0; i < 5; ++i) s.Tick();
    ASSERT_EQ(s.Explored(), 3);
    const auto point = s.ExploredPoint();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->index, 3);
    EXPECT_EQ(point->count, 26);
    EXPECT_EQ(point->x, at.X);
    EXPECT_EQ(point->height, s.Shown().points.pose.y0 - at.Y);
    EXPECT_EQ(point->y, at.Y);

    s.Edit(Field::kA, "120");  // the trace cleared: one point left
    EXPECT_FALSE(s.Explored());
    EXPECT_FALSE(s.ExploredPoint());
    for (int i = 0; i < 4; ++i) s.Tick();
    EXPECT_EQ(s.Explore(-1), 3);  // from the newest of five
    s.Reset();
    EXPECT_FALSE(s.Explored());
    EXPECT_EQ(s.Explore(0), 0);
    s.Close();
    EXPECT_FALSE(s.Explored());
    EXPECT_FALSE(s.Explore(1));
}

// Two octaves from the lowest to the highest, evenly in octaves, held to them; a flat range
// sounds the middle.
TEST(CurveWords, ToneHertzSpansTwoOctaves) {
    struct Case {
        double height;
        HeightRange range;
        double hertz;
    };
    const Case cases[] = {
        {0, {0, 100}, 220},     {100, {0, 100}, 880},
        {50, {0, 100}, 440},    {25, {0, 100}, 220 * std::numbers::sqrt2},
        {-10, {0, 100}, 220},   {400, {-30, 320}, 880},
        {100, {100, 100}, 440}, {-30, {-30, 320}, 220},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ToneHertz(c.height, c.range), c.hertz, 1e-9) << c.height;
}

// The session's tone is off at first; on, it sounds P's height now, or the explored point's.
TEST(CurveWords, ToneNowFollowsPOrTheExploredPoint) {
    Session s = Started({160, 25, 160, true, true});
    EXPECT_FALSE(s.Tone());
    s.SetTone(true);
    EXPECT_FALSE(s.ToneNow());  // no frame yet
    s.SetTone(false);
    for (int i = 0; i < 63; ++i) s.Tick();  // t near pi: P near its top
    EXPECT_FALSE(s.ToneNow());
    s.SetTone(true);
    ASSERT_TRUE(s.ToneNow());
    EXPECT_GT(*s.ToneNow(), 870.0);
    EXPECT_LE(*s.ToneNow(), 880.0);
    s.Explore(-1000);  // the first point, P well below its top
    const auto point = s.ExploredPoint();
    ASSERT_TRUE(point);
    ASSERT_TRUE(s.ToneNow());
    EXPECT_EQ(*s.ToneNow(), ToneHertz(point->height, TracerHeightRange(160, 25, 160)));
    EXPECT_LT(*s.ToneNow(), 800.0);
}

// Whole numbers, rounded half to even, negative ones said with the word.
TEST(CurveWords, SpokenNumbersRoundHalfToEvenAndSayMinus) {
    const std::pair<double, const char*> cases[] = {
        {12.4, "12"},        {12.5, "12"},        {13.5, "14"},   {-0.4, "0"},
        {-12.4, "minus 12"}, {-12.5, "minus 12"}, {159.6, "160"},
    };
    for (const auto& [value, spoken] : cases) EXPECT_EQ(SpokenNumber(value), spoken) << value;
    CurveWords english = GermanCurveWords();
    english[static_cast<std::size_t>(CurveWord::kMinus)] = "below zero by %1";
    EXPECT_EQ(SpokenNumber(-3.0, english), "below zero by 3");
}

// ---- the words as the faces say them, in German and from the catalogue in English ----

std::string Decoded(std::string_view xml) {
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"},    {"&gt;", ">"},        {"&apos;", "'"},
        {"&quot;", "\""}, {"&#xa0;", "\u00a0"}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < xml.size();) {
        bool replaced = false;
        for (const auto& [entity, text] : kEntities)
            if (xml.substr(i, entity.size()) == entity) {
                out += text;
                i += entity.size();
                replaced = true;
                break;
            }
        if (!replaced) out += xml[i++];
    }
    return out;
}

// The finished English translations of one context of the catalogue, by German source.
std::map<std::string, std::string> Catalogue(std::string_view context) {
    const std::string_view ts = test::kCatalogueText;
    std::map<std::string, std::string> out;
    const std::string name = "<name>" + std::string(context) + "</name>";
    const std::size_t begin = ts.find(name);
    if (begin == std::string_view::npos) return out;
    const std::size_t end = ts.find("</context>", begin);
    for (std::size_t at = ts.find("<source>", begin); at < end; at = ts.find("<source>", at)) {
        at += 8;
        const std::size_t source_end = ts.find("</source>", at);
        const std::size_t open = ts.find("<translation", source_end);
        const std::size_t text = ts.find('>', open) + 1;
        const std::size_t text_end = ts.find("</translation>", text);
        const std::string_view tag = ts.substr(open, text - open);
        if (tag.find("type=") == std::string_view::npos && text_end > text)
            out[Decoded(ts.substr(at, source_end - at))] =
                Decoded(ts.substr(text, text_end - text));
        at = text_end;
    }
    return out;
}

template <std::size_t N>
std::array<std::string, N> English(const std::array<const char*, N>& sources, const char* context) {
    const auto catalogue = Catalogue(context);
    std::array<std::string, N> words;
    for (std::size_t i = 0; i < N; ++i) {
        const auto found = catalogue.find(sources[i]);
        EXPECT_NE(found, catalogue.end()) << context << ": no English for " << sources[i];
        words[i] = found == catalogue.end() ? std::string() : found->second;
    }
    return words;
}

// What a screen reader spells out, or reads as a sign, instead of speaking it.
void ExpectForTheEar(const std::string& text) {
    for (const char* sign : {":", ";", "=", "\u2013", "\u2014", "(", ")", "\u201e", "\u201c"})
        EXPECT_EQ(text.find(sign), std::string::npos) << "\"" << sign << "\" in: " << text;
    for (std::size_t i = text.find('-'); i != std::string::npos; i = text.find('-', i + 1))
        EXPECT_FALSE(i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            << "a minus sign in: " << text;
}

struct Language {
    SceneWords scene;
    CurveWords curve;
};

// The descriptions, the curve and explored points in words, in both languages, for a grid of
// values and typed texts: no spelled-out signs, and heights below the ground said as minus.
TEST(CurveWords, DescriptionsAreFreeOfSignsInBothLanguages) {
    const Language languages[] = {
        {GermanSceneWords(), GermanCurveWords()},
        {English(SceneWordSources(), kSceneWordContext),
         English(CurveWordSources(), kCurveWordContext)},
    };
    struct Typed {
        const char *a, *b, *d;
    };
    const Typed typed[] = {{"100", "70", "50"},  {"200", "", "50"},   {"25", "160", "0"},
                           {"160", "25", "160"}, {"60", "90", "120"}, {"100", "100", "0"},
                           {"30", "150", "159"}};
    int below_ground = 0;
    for (const Language& words : languages) {
        const std::string minus = words.curve[static_cast<std::size_t>(CurveWord::kMinus)];
        ASSERT_NE(minus.find("%1"), std::string::npos);
        for (const Typed& t : typed) {
            Session s = Started({});
            s.Edit(Field::kA, t.a);
            s.Edit(Field::kB, t.b);
            s.Edit(Field::kD, t.d);
            ExpectForTheEar(DescribeScene(s.Facts(), words.scene, words.curve));  // one point
            s.SetRunning(true, 0);
            for (int i = 0; i < 90; ++i) s.Tick();
            ExpectForTheEar(DescribeScene(s.Facts(), words.scene, words.curve));
            s.SetRunning(false, 0);
            const std::string stopped = DescribeScene(s.Facts(), words.scene, words.curve);
            ExpectForTheEar(stopped);
            const CurveFacts curve = s.Curve();
            const std::string in_words = DescribeCurve(curve, words.curve);
            EXPECT_NE(stopped.find(in_words), std::string::npos) << stopped;
            const long lowest = std::lround(curve.heights.lowest);
            if (lowest < 0) {
                ++below_ground;
                std::string said = minus;
                said.replace(said.find("%1"), 2, std::to_string(-lowest));
                EXPECT_NE(in_words.find(said), std::string::npos) << in_words;
            }
            for (const int steps : {0, -7, -40, -1000}) {
                s.Explore(steps);
                ExpectForTheEar(DescribePoint(*s.ExploredPoint(), words.curve));
            }
            for (const Field f : {Field::kA, Field::kB, Field::kD})
                ExpectForTheEar(FieldValueWords(s.Text(f), s.Value(f), words.scene));
        }
    }
    EXPECT_GT(below_ground, 0);
}

// Every announcement and saying, in German and English.
TEST(CurveWords, AnnouncementsAreFreeOfSignsInBothLanguages) {
    std::vector<const char*> sources;
    for (int i = 0; i < 11; ++i) {
        Outcome o;
        o.reset = i == 0, o.started = i == 1, o.stopped = i == 2, o.curve_cleared = i == 3;
        o.restarted = i == 4, o.stepped = i == 5, o.stepped_back = i == 6, o.reached = i == 7;
        o.paced = i >= 8;
        o.pace = kPaces[std::max(i - 8, 0)];
        sources.push_back(AnnouncementFor(o));
    }
    for (int i = 0; i <= static_cast<int>(Saying::kLinkWithoutMoment); ++i)
        sources.push_back(SentenceFor(static_cast<Saying>(i)));
    const auto english = Catalogue(kAnnounceContext);
    for (const char* source : sources) {
        ASSERT_NE(source, nullptr);
        ExpectForTheEar(source);
        const auto found = english.find(source);
        ASSERT_NE(found, english.end()) << source;
        ExpectForTheEar(found->second);
    }
}

}  // namespace
}  // namespace kurvolant
