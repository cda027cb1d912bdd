/*
 * Works out facts about the rolled curve and puts them into sentences. CurveFactsOf and
 * PointFactsOf read a FrameRecord and yield plain numbers and enums; DescribeCurve and
 * DescribePoint turn those into text using a table of words, German or translated. Kind, repeat
 * length and height range come from the values a, b and d alone, while the drawn extent and the
 * explored points come from the trace. ToneHertz maps a height within its range to a pitch. The
 * link between facts and text is the CurveWord enum, whose order the table must follow.
 */
#include "session/curve_words.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "geometry/angles.h"
#include "geometry/arc_length.h"
#include "geometry/trig.h"
#include "session/translate_noop.h"

namespace kurvolant {

namespace {

// Heights this far before and after t are compared with the height at t, so a high or low point is
// reported while t is within about one step of it.
constexpr double kTickStep = 0.025;  // t between two ticks, for P's motion now

// Gives 1, 0 or -1, the form in which MotionOf expects its differences.
int Sign(double v) {
    return (v > 0.0) - (v < 0.0);
}

// How P moves from the height before over here to the height after: a turn when the two
// differences change sign.
Motion MotionOf(int before, int after) {
    // Opposite signs must be caught first, because they add up to 0 and would otherwise end as
    // level. After that one flat side does not hide the other: 1 and 0 still count as rising.
    if (before > 0 && after < 0) return Motion::kTurnHigh;
    if (before < 0 && after > 0) return Motion::kTurnLow;
    if (before + after > 0) return Motion::kRising;
    if (before + after < 0) return Motion::kFalling;
    return Motion::kLevel;
}

// The reference points into words, so it is valid only as long as that table is.
const std::string& Word(const CurveWords& words, CurveWord w) {
    return words[static_cast<std::size_t>(w)];
}

// The arguments go by position, the first for %1, so their order must match the sentence in
// CurveWordSources.
std::string Fill(const CurveWords& words, CurveWord w, std::vector<std::string> args) {
    return FillSentence(Word(words, w), args);
}

// Level shares the final return with any value outside the enumerators, so a word is always
// returned.
const std::string& MotionWord(const CurveWords& words, Motion m) {
    switch (m) {
        case Motion::kRising:
            return Word(words, CurveWord::kRising);
        case Motion::kFalling:
            return Word(words, CurveWord::kFalling);
        case Motion::kTurnLow:
            return Word(words, CurveWord::kTurnLow);
        case Motion::kTurnHigh:
            return Word(words, CurveWord::kTurnHigh);
        case Motion::kLevel:
            break;
    }
    return Word(words, CurveWord::kLevel);
}

// Paint coordinates grow downwards, so the height is the ground's y0 minus Y; it is negative where
// P is below the ground.
double HeightOf(const FrameRecord& record, const TracePoint& p) {
    return record.points.pose.y0 - p.Y;
}

}  // namespace

// With a and b positive the root is at least the smaller of the two, so the division is defined.
// For a = 100, b = 60, d = 30 the height is 70 at t = 0 and 60 at a quarter turn.
double TracerHeight(int a, int b, int d, double t) {
    const double c = Cos(t);
    const double s = Sin(t);
    return b * (a - d * c) / std::sqrt(b * b * c * c + a * a * s * s);
}

HeightRange TracerHeightRange(int a, int b, int d) {
    // The height is even in t and has period 2 pi, so [0, pi] holds every value. Its derivative
    // is a sin t (a d - (a^2 - b^2) cos t) over a positive factor: besides t = 0 (height a - d)
    // and t = pi (a + d), it vanishes only where cos t = a d / (a^2 - b^2), and there the height
    // is b sqrt((a^2 - b^2 - d^2) / (a^2 - b^2)), all in integers up to one division and the root.
    HeightRange r{static_cast<double>(a - d), static_cast<double>(a + d)};
    // The ends come out in reverse order only for a negative d.
    if (r.lowest > r.highest) std::swap(r.lowest, r.highest);
    // Widening before multiplying keeps the squares from overflowing int.
    const long long diff = static_cast<long long>(a) * a - static_cast<long long>(b) * b;
    const long long ad = static_cast<long long>(a) * d;
    // A circle has diff 0 and no inner extreme. When ad equals the size of diff, the cosine is 1
    // or -1, which is an end already counted.
    if (diff != 0 && ad < (diff < 0 ? -diff : diff)) {
        const long long top = diff - static_cast<long long>(d) * d;
        // Both operands have the same sign here, so the root is real. For a = 100, b = 60, d = 30:
        // 5500 / 6400 gives about 55.6, below both ends 70 and 130. With a and b swapped, -7300 /
        // -6400 gives about 106.8, above both ends 30 and 90.
        const double inner = b * std::sqrt(static_cast<double>(top) / static_cast<double>(diff));
        r.lowest = std::min(r.lowest, inner);
        r.highest = std::max(r.highest, inner);
    }
    return r;
}

CurveFacts CurveFactsOf(const FrameRecord& record) {
    const int a = record.values.a, b = record.values.b, d = record.values.d;
    CurveFacts f;
    if (a == b && d == 0)
        f.kind = CurveKind::kLine;
    else if (d < a)
        f.kind = CurveKind::kWave;
    else if (d == a)
        f.kind = CurveKind::kCusps;
    else
        f.kind = CurveKind::kLoops;
    // A line keeps repeat_length at 0, which later also skips the division that counts repeats.
    if (f.kind != CurveKind::kLine) {
        // A whole turn brings P back to where it was; with P at the centre half a turn does.
        const double perimeter = ArcLength(a, b, 4.0 * kHalfPi);
        // With d = 0 the height depends only on the squares of sine and cosine, which are the same
        // again after half a turn.
        f.repeat_half = d == 0;
        f.repeat_length = f.repeat_half ? 0.5 * perimeter : perimeter;
    }
    f.heights = TracerHeightRange(a, b, d);
    f.width = record.size.width;
    f.drawn_points = static_cast<int>(record.trace.size());
    if (!record.trace.empty()) {
        // The first and last points need not be the outermost, since P moves backwards in x while
        // it runs through a loop.
        const auto [lo, hi] =
            std::minmax_element(record.trace.begin(), record.trace.end(),
                                [](const TracePoint& p, const TracePoint& q) { return p.X < q.X; });
        f.drawn_from_x = lo->X;
        f.drawn_to_x = hi->X;
        // A repeat counts as soon as it is begun: 1200 pixels drawn at 500 per repeat is 2.4, so
        // 3. A single point spans 0 and is raised to 1.
        if (f.repeat_length > 0.0)
            f.repeats_begun = std::max(
                1, static_cast<int>(std::ceil((f.drawn_to_x - f.drawn_from_x) / f.repeat_length)));
    }
    f.now_x = record.points.tracer.X;
    f.now_height = HeightOf(record, record.points.tracer);
    // The motion comes from the formula around t, not from the trace, so it is known even when
    // nothing is drawn.
    const double t = record.roll_param;
    const double before = TracerHeight(a, b, d, t - kTickStep);
    const double after = TracerHeight(a, b, d, t + kTickStep);
    const double here = TracerHeight(a, b, d, t);
    f.motion = MotionOf(Sign(here - before), Sign(after - here));
    return f;
}

std::optional<PointFacts> PointFactsOf(const FrameRecord& record, int index) {
    const auto& trace = record.trace;
    // This must come before the clamp, whose upper bound would be -1 for an empty trace.
    if (trace.empty()) return std::nullopt;
    const int count = static_cast<int>(trace.size());
    // An index past either end stays on the end point: of 10 points, -1 gives 0 and 25 gives 9.
    const int i = std::clamp(index, 0, count - 1);
    const std::size_t at = static_cast<std::size_t>(i);
    PointFacts p;
    p.index = i;
    p.count = count;
    p.x = trace[at].X;
    p.height = HeightOf(record, trace[at]);
    p.y = trace[at].Y;
    // A missing neighbour counts as 0, so the first and last points report the direction of their
    // one neighbour and never a turn; a lone point is level.
    const int before = i > 0 ? Sign(p.height - HeightOf(record, trace[at - 1])) : 0;
    const int after = i + 1 < count ? Sign(HeightOf(record, trace[at + 1]) - p.height) : 0;
    p.motion = MotionOf(before, after);
    return p;
}

double ToneHertz(double height, const HeightRange& range) {
    constexpr double kLow = 220.0;
    const double span = range.highest - range.lowest;
    // Written as a negation so that a span that is not a number also takes the middle tone and
    // never reaches the division.
    if (!(span > 1e-9)) return 2.0 * kLow;
    // The clamp holds the pitch within the two octaves even when a height lies slightly outside
    // the range. In a range from 40 to 100, height 70 has share 0.5 and sounds at 440 Hz.
    const double share = std::clamp((height - range.lowest) / span, 0.0, 1.0);
    return kLow * std::exp2(2.0 * share);
}

// Entries are found by position alone, so a new sentence goes at the same place here as in
// CurveWord. An entry too few would still compile and leave a null at the end, which
// GermanCurveWords cannot turn into a string.
const std::array<const char*, kCurveWordCount>& CurveWordSources() {
    static constexpr std::array<const char*, kCurveWordCount> kSources = {
        KV_TRANSLATE_NOOP("Curve", "Die Kurve ist eine gerade Linie in %1 Pixeln Höhe."),
        KV_TRANSLATE_NOOP("Curve", "Die Kurve ist eine glatte Welle."),
        KV_TRANSLATE_NOOP("Curve", "Die Kurve hat Spitzen, wo P den Boden berührt."),
        KV_TRANSLATE_NOOP("Curve", "Die Kurve hat Schleifen, P taucht dort unter den Boden."),
        KV_TRANSLATE_NOOP("Curve", "Eine Wiederholung ist %1 Pixel lang, der Umfang der Ellipse."),
        KV_TRANSLATE_NOOP("Curve",
                          "Eine Wiederholung ist %1 Pixel lang, der halbe Umfang der Ellipse."),
        KV_TRANSLATE_NOOP("Curve", "Die gezeichnete Kurve hat %1 Wiederholungen begonnen."),
        KV_TRANSLATE_NOOP("Curve", "P ist zwischen %1 und %2 Pixel hoch über dem Boden."),
        KV_TRANSLATE_NOOP("Curve", "Noch ist nichts gezeichnet."),
        KV_TRANSLATE_NOOP("Curve", "Gezeichnet sind %1 Punkte von x %2 bis %3 von %4."),
        KV_TRANSLATE_NOOP("Curve", "P ist jetzt bei x %1, %2 Pixel hoch, %3."),
        KV_TRANSLATE_NOOP("Curve", "steigend"),
        KV_TRANSLATE_NOOP("Curve", "fallend"),
        KV_TRANSLATE_NOOP("Curve", "an einem Tiefpunkt"),
        KV_TRANSLATE_NOOP("Curve", "an einem Hochpunkt"),
        KV_TRANSLATE_NOOP("Curve", "gleichbleibend"),
        KV_TRANSLATE_NOOP("Curve", "Punkt %1 von %2, x %3, %4 Pixel hoch, %5."),
        KV_TRANSLATE_NOOP("Curve", "minus %1"),
        KV_TRANSLATE_NOOP("Curve", "Die gezeichnete Kurve hat eine Wiederholung begonnen."),
        KV_TRANSLATE_NOOP("Curve", "Gezeichnet ist ein Punkt bei x %1 von %2."),
    };
    return kSources;
}

CurveWords GermanCurveWords() {
    CurveWords words;
    // Both calls return the same static array, so the two iterators belong together.
    std::copy(CurveWordSources().begin(), CurveWordSources().end(), words.begin());
    return words;
}

// The sign is tested after rounding, so -0.4 becomes "0" and not "minus 0"; 2.5 becomes "2" and
// 3.5 becomes "4".
std::string SpokenNumber(double value, const CurveWords& words) {
    const long long n = std::llrint(value);  // the default rounding: half to even
    if (n < 0) return Fill(words, CurveWord::kMinus, {std::to_string(-n)});
    return std::to_string(n);
}

std::string DescribeCurve(const CurveFacts& f, const CurveWords& words) {
    const auto number = [&](double v) { return SpokenNumber(v, words); };
    std::string s;
    // Puts a space between sentences but none before the first, so any of them may be left out.
    const auto add = [&](std::string sentence) {
        if (!s.empty()) s += ' ';
        s += sentence;
    };
    switch (f.kind) {
        case CurveKind::kLine:
            // For a line the lowest and highest heights are the same, so one number says it all,
            // and the sentence on heights is skipped below.
            add(Fill(words, CurveWord::kLine, {number(f.heights.lowest)}));
            break;
        case CurveKind::kWave:
            add(Word(words, CurveWord::kWave));
            break;
        case CurveKind::kCusps:
            add(Word(words, CurveWord::kCusps));
            break;
        case CurveKind::kLoops:
            add(Word(words, CurveWord::kLoops));
            break;
    }
    if (f.kind != CurveKind::kLine) {
        add(Fill(words, f.repeat_half ? CurveWord::kRepeatHalf : CurveWord::kRepeat,
                 {number(f.repeat_length)}));
        // One repeat has a sentence of its own because the German noun and number word change;
        // with nothing drawn the count is 0 and neither sentence is added.
        if (f.repeats_begun == 1)
            add(Word(words, CurveWord::kRepeatBegunOne));
        else if (f.repeats_begun > 1)
            add(Fill(words, CurveWord::kRepeatsBegun, {std::to_string(f.repeats_begun)}));
        add(Fill(words, CurveWord::kHeights,
                 {number(f.heights.lowest), number(f.heights.highest)}));
    }
    if (f.drawn_points == 0)
        add(Word(words, CurveWord::kNothingDrawn));
    else if (f.drawn_points == 1)
        add(Fill(words, CurveWord::kDrawnOne, {number(f.drawn_from_x), std::to_string(f.width)}));
    else
        add(Fill(words, CurveWord::kDrawn,
                 {std::to_string(f.drawn_points), number(f.drawn_from_x), number(f.drawn_to_x),
                  std::to_string(f.width)}));
    add(Fill(words, CurveWord::kNow,
             {number(f.now_x), number(f.now_height), MotionWord(words, f.motion)}));
    return s;
}

// The index counts from 0 but is spoken from 1, so the last of 10 points is "Punkt 10 von 10".
std::string DescribePoint(const PointFacts& p, const CurveWords& words) {
    return Fill(words, CurveWord::kPoint,
                {std::to_string(p.index + 1), std::to_string(p.count), SpokenNumber(p.x, words),
                 SpokenNumber(p.height, words), MotionWord(words, p.motion)});
}

}  // namespace kurvolant
