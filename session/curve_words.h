#pragma once
// The curve in words, for the ear: what kind of roulette the values draw, how long one repeat
// is, how high and low P goes, where P is now and where it moves, how much is drawn; and one
// drawn point at a time for exploring it by keys, with a tone whose pitch follows the height.
// Worked out from the exact geometry, never from pixels, so both faces say the same.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "session/frame_record.h"

namespace kurvolant {

enum class CurveKind {
    kLine,   // a = b and d = 0: the centre of a circle rolls straight
    kWave,   // d < a: a smooth wave
    kCusps,  // d = a: P touches the ground in cusps
    kLoops,  // d > a: P passes below the ground in loops
};

enum class Motion { kRising, kFalling, kTurnLow, kTurnHigh, kLevel };

// P's height above the ground line (logical pixels, up positive) when body point
// (a cos t, b sin t) touches the ground: b (a - d cos t) / sqrt(b^2 cos^2 t + a^2 sin^2 t).
double TracerHeight(int a, int b, int d, double t);

// The lowest and highest of TracerHeight over a whole turn, from its exact extremes.
struct HeightRange {
    double lowest = 0.0;
    double highest = 0.0;
};
HeightRange TracerHeightRange(int a, int b, int d);

struct CurveFacts {
    CurveKind kind = CurveKind::kWave;
    double repeat_length = 0.0;  // the perimeter; half of it for d = 0; 0 for a line
    bool repeat_half = false;    // d = 0: half a turn repeats
    int repeats_begun = 0;       // of the drawn curve; 0 with nothing drawn
    HeightRange heights;
    int drawn_points = 0;  // the trace as drawn
    double drawn_from_x = 0.0, drawn_to_x = 0.0;
    int width = 0;       // the drawing area's logical width
    double now_x = 0.0;  // P in the frame shown: x from the left, height above the ground
    double now_height = 0.0;
    Motion motion = Motion::kLevel;  // over the ticks just before and after t
};
// The facts of the frame a record shows (valid records only).
CurveFacts CurveFactsOf(const FrameRecord& record);

// One drawn point: its place in the trace (0 the oldest), x and height, and how P moves there.
struct PointFacts {
    int index = 0;
    int count = 0;
    double x = 0.0;
    double height = 0.0;
    double y = 0.0;                  // in the frame's paint coordinates (Y down), for a face's mark
    Motion motion = Motion::kLevel;  // against the points beside it
};
// The facts of trace point index of record (held to the trace); none for an empty trace.
std::optional<PointFacts> PointFactsOf(const FrameRecord& record, int index);

// The tone's pitch for a height: two octaves from 220 Hz at the lowest to 880 Hz at the
// highest, evenly in octaves; 440 Hz when the range is flat.
double ToneHertz(double height, const HeightRange& range);

// The sentences the words are made of, %1, %2, ... filled in; plain sentences for the ear.
enum class CurveWord : std::size_t {
    kLine,            // "Die Kurve ist eine gerade Linie in %1 Pixeln Höhe."
    kWave,            // "Die Kurve ist eine glatte Welle."
    kCusps,           // "Die Kurve hat Spitzen, wo P den Boden berührt."
    kLoops,           // "Die Kurve hat Schleifen, P taucht dort unter den Boden."
    kRepeat,          // "Eine Wiederholung ist %1 Pixel lang, der Umfang der Ellipse."
    kRepeatHalf,      // "... %1 Pixel lang, der halbe Umfang der Ellipse."
    kRepeatsBegun,    // "Die gezeichnete Kurve hat %1 Wiederholungen begonnen."
    kHeights,         // "P ist zwischen %1 und %2 Pixel hoch über dem Boden."
    kNothingDrawn,    // "Noch ist nichts gezeichnet."
    kDrawn,           // "Gezeichnet sind %1 Punkte von x %2 bis %3 von %4."
    kNow,             // "P ist jetzt bei x %1, %2 Pixel hoch, %3."
    kRising,          // "steigend"
    kFalling,         // "fallend"
    kTurnLow,         // "an einem Tiefpunkt"
    kTurnHigh,        // "an einem Hochpunkt"
    kLevel,           // "gleichbleibend"
    kPoint,           // "Punkt %1 von %2, x %3, %4 Pixel hoch, %5."
    kMinus,           // "minus %1"
    kRepeatBegunOne,  // "Die gezeichnete Kurve hat eine Wiederholung begonnen."
    kDrawnOne,        // "Gezeichnet ist ein Punkt bei x %1 von %2."
    kCount
};
constexpr std::size_t kCurveWordCount = static_cast<std::size_t>(CurveWord::kCount);
using CurveWords = std::array<std::string, kCurveWordCount>;

inline constexpr const char* kCurveWordContext = "Curve";
// The German sources in CurveWord's order, marked under kCurveWordContext.
const std::array<const char*, kCurveWordCount>& CurveWordSources();
CurveWords GermanCurveWords();

// A whole number for the ear: "42", "minus 42" (rounded half to even).
std::string SpokenNumber(double value, const CurveWords& words = GermanCurveWords());

// The curve in words: its kind, the repeat, the heights, how much is drawn, where P is now.
std::string DescribeCurve(const CurveFacts& facts, const CurveWords& words = GermanCurveWords());
// One explored point in words.
std::string DescribePoint(const PointFacts& facts, const CurveWords& words = GermanCurveWords());

}  // namespace kurvolant
