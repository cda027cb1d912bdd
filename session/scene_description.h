#pragma once
// What the drawing shows, in words, for screen readers: the values the pass drew with (with the
// typed text where it differs), the parts drawn, and whether the roll runs or where it stands.
// The window and the page say the same, in German unless they hand in translated sentences.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kurvolant {

struct SceneFacts {
    std::string_view text_a, text_b, text_d;  // the fields' texts, UTF-8
    int a = 0, b = 0, d = 0;                  // the values the frame was drawn with
    bool draw_curve = true;
    bool draw_ellipse = true;
    bool running = false;
    double roll_param = 0.0;  // t of the frame shown
    int width = 0;            // the drawing area's logical width
};

// The sentences a description is made of; %1, %2, %3 stand for what is filled in.
enum class SceneWord : std::size_t {
    kShape,         // "Ellipse mit %1, %2 und %3."
    kValue,         // "%1 = %2"
    kValueEmpty,    // "%1 = %2 (Feld leer)"
    kValueTyped,    // "%1 = %2 (eingegeben: %3)"
    kDrawnAll,      // curve and ellipse
    kDrawnCurve,    // the curve alone
    kDrawnEllipse,  // the ellipse alone
    kDrawnGround,   // neither
    kRolling,       // "Die Ellipse rollt."
    kStopped,       // "Angehalten; … bei x = %1 von %2."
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

// One paragraph, e.g. "Ellipse mit a = 100, b = 70 und d = 50. Gezeichnet: Kurve und Ellipse
// mit M, F, P und der Speiche M–P. Angehalten; die Ellipse berührt den Boden bei x = 110 von
// 1006." While it runs the text does not depend on t, so that it does not change every tick.
std::string DescribeScene(const SceneFacts& facts, const SceneWords& words = GermanSceneWords());

}  // namespace kurvolant
