/*
 * Builds the German or translated sentences that put a frame into words. A table of source
 * sentences, indexed by SceneWord, supplies the templates, and one helper replaces their numbered
 * placeholders. The scene paragraph joins shape, parts drawn and state of the roll; a single
 * field's value is worded separately from the same table. Nothing is kept between calls, so equal
 * facts and words give equal text.
 */
#include "session/scene_description.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "geometry/arc_length.h"
#include "session/translate_noop.h"

namespace kurvolant {

namespace {

// Fills %1, %2, … of a sentence; a translation may put them in any order.
std::string Fill(const std::string& sentence, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(sentence.size() + 16);
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const char c = sentence[i];
        // The subtraction is meant to wrap: "%0" or "%%" gives a huge n, which fails the bound
        // below just as "%4" does with three arguments, so the "%" is copied as it stands. A "%"
        // at the very end gets args.size() and is copied too.
        const std::size_t n =
            i + 1 < sentence.size() ? static_cast<std::size_t>(sentence[i + 1] - '1') : args.size();
        if (c == '%' && n < args.size()) {
            // Inserted text is not scanned again, so a "%1" typed by the user stays literal.
            out += *(args.begin() + n);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

const std::string& Word(const SceneWords& words, SceneWord w) {
    return words[static_cast<std::size_t>(w)];
}

// "a 100", or "a 160, eingegeben 200" when the pass reads another value than typed.
std::string Value(const SceneWords& words, const char* name, std::string_view text, int value) {
    const std::string number = std::to_string(value);
    if (text.empty()) return Fill(Word(words, SceneWord::kValueEmpty), {name, number});
    // Texts are compared, not numbers: "0100" read as 100 still gives "a 100, eingegeben 0100".
    if (text != number) return Fill(Word(words, SceneWord::kValueTyped), {name, number, text});
    return Fill(Word(words, SceneWord::kValue), {name, number});
}

}  // namespace

// The order must match SceneWord, since Word indexes by it. One sentence too few still compiles
// and leaves a null pointer, from which GermanSceneWords must not build a string.
const std::array<const char*, kSceneWordCount>& SceneWordSources() {
    static constexpr std::array<const char*, kSceneWordCount> kSources = {
        KV_TRANSLATE_NOOP("Scene", "Ellipse mit %1, %2 und %3."),
        KV_TRANSLATE_NOOP("Scene", "%1 %2"),
        KV_TRANSLATE_NOOP("Scene", "%1 %2, Feld leer"),
        KV_TRANSLATE_NOOP("Scene", "%1 %2, eingegeben %3"),
        KV_TRANSLATE_NOOP("Scene",
                          "Gezeichnet sind Kurve und Ellipse mit M, F, P und der Speiche von M "
                          "nach P."),
        KV_TRANSLATE_NOOP("Scene", "Gezeichnet ist nur die Kurve."),
        KV_TRANSLATE_NOOP("Scene",
                          "Gezeichnet ist nur die Ellipse mit M, F, P und der Speiche von M nach "
                          "P."),
        KV_TRANSLATE_NOOP("Scene", "Gezeichnet ist nur der Boden."),
        KV_TRANSLATE_NOOP("Scene", "Die Ellipse rollt."),
        KV_TRANSLATE_NOOP("Scene",
                          "Angehalten. Die Ellipse berührt den Boden bei %1 von %2 Pixeln."),
        KV_TRANSLATE_NOOP("Scene", "%1, verwendet %2"),
        KV_TRANSLATE_NOOP("Scene", "Feld leer, verwendet %1"),
    };
    return kSources;
}

SceneWords GermanSceneWords() {
    SceneWords words;
    std::copy(SceneWordSources().begin(), SceneWordSources().end(), words.begin());
    return words;
}

std::string FieldValueWords(std::string_view text, int value, const SceneWords& words) {
    const std::string number = std::to_string(value);
    if (text == number) return number;
    if (text.empty()) return Fill(Word(words, SceneWord::kFieldEmptyInUse), {number});
    // Here the typed text is %1 and the value %2: "$64" gives "$64, verwendet 100".
    return Fill(Word(words, SceneWord::kFieldInUse), {text, number});
}

std::string DescribeScene(const SceneFacts& f, const SceneWords& words,
                          const CurveWords& curve_words) {
    const int a = f.a, b = f.b, d = f.d;
    std::string s = Fill(Word(words, SceneWord::kShape),
                         {Value(words, "a", f.text_a, a), Value(words, "b", f.text_b, b),
                          Value(words, "d", f.text_d, d)});
    s += ' ';
    if (f.draw_curve && f.draw_ellipse)
        s += Word(words, SceneWord::kDrawnAll);
    else if (f.draw_curve)
        s += Word(words, SceneWord::kDrawnCurve);
    else if (f.draw_ellipse)
        s += Word(words, SceneWord::kDrawnEllipse);
    else
        s += Word(words, SceneWord::kDrawnGround);
    s += ' ';
    if (f.running) return s + Word(words, SceneWord::kRolling);
    // Where the ellipse touches the ground: its rolled distance from body parameter 0.
    const long at = std::lround(ArcLength(a, b, std::max(0.0, f.roll_param)));
    s += Fill(Word(words, SceneWord::kStopped), {std::to_string(at), std::to_string(f.width)});
    if (f.curve) s += ' ' + DescribeCurve(*f.curve, curve_words);
    return s;
}

}  // namespace kurvolant
