#pragma once
// What the drawing shows, in words, for screen readers: the values the pass drew with (with the
// typed text where it differs), the parts drawn, and whether the roll runs or where it stands.
// The window and the page say the same, in German unless they hand in translated sentences.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "session/curve_words.h"

namespace kurvolant {

struct SceneFacts {
    std::string_view text_a, text_b, text_d;  // the fields' texts, UTF-8
    int a = 0, b = 0, d = 0;                  // the values the frame was drawn with
    bool draw_curve = true;
    bool draw_ellipse = true;
    bool running = false;
    double roll_param = 0.0;          // t of the frame shown
    int width = 0;                    // the drawing area's logical width
    std::optional<CurveFacts> curve;  // stopped: the curve of the frame shown
};

// The sentences a description is made of; %1, %2, %3 stand for what is filled in.
enum class SceneWord : std::size_t {
    kShape,            // "Ellipse mit %1, %2 und %3."
    kValue,            // "%1 %2": "a 100"
    kValueEmpty,       // "%1 %2, Feld leer"
    kValueTyped,       // "%1 %2, eingegeben %3"
    kDrawnAll,         // curve and ellipse
    kDrawnCurve,       // the curve alone
    kDrawnEllipse,     // the ellipse alone
    kDrawnGround,      // neither
    kRolling,          // "Die Ellipse rollt."
    kStopped,          // "Angehalten. Die Ellipse berührt den Boden bei %1 von %2 Pixeln."
    kFieldInUse,       // a field's value: "%1, verwendet %2", typed text and value in use
    kFieldEmptyInUse,  // "Feld leer, verwendet %1"
    kCount
};
constexpr std::size_t kSceneWordCount = static_cast<std::size_t>(SceneWord::kCount);
using SceneWords = std::array<std::string, kSceneWordCount>;

// The translation context of the sentences, and their German sources in SceneWord's order: a
// face looks each source up under the context to make its SceneWords.
inline constexpr const char* kSceneWordContext = "Scene";
const std::array<const char*, kSceneWordCount>& SceneWordSources();
// The German sentences.
SceneWords GermanSceneWords();

// One paragraph of plain sentences for the ear, e.g. "Ellipse mit a 100, b 70 und d 50.
// Gezeichnet sind Kurve und Ellipse mit M, F, P und der Speiche von M nach P. Angehalten. Die
// Ellipse berührt den Boden bei 110 von 1006 Pixeln." and, stopped, the curve in words
// (DescribeCurve in curve_words). While it runs the text does not depend on t, so that it does
// not change every tick.
std::string DescribeScene(const SceneFacts& facts, const SceneWords& words = GermanSceneWords(),
                          const CurveWords& curve_words = GermanCurveWords());

// A field's value for the ear: its text when that is the value in use, else "200, verwendet
// 160" (or "Feld leer, verwendet 100").
std::string FieldValueWords(std::string_view text, int value,
                            const SceneWords& words = GermanSceneWords());

}  // namespace kurvolant
