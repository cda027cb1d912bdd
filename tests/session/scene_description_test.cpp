#include "session/scene_description.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kurvolant {
namespace {

constexpr double kStart = std::numbers::pi / 2;

struct Case {
    SceneFacts facts;
    const char* text;
};

// The values the frame was drawn with (the typed text where it differs), the parts drawn, running
// or where it stands.
TEST(SceneDescription, SaysWhatTheFrameShows) {
    const Case cases[] = {
        {{"100", "70", "50", 100, 70, 50, true, true, false, kStart, 1006, {}},
         "Ellipse mit a 100, b 70 und d 50. Gezeichnet sind Kurve und Ellipse mit M, F, P und "
         "der Speiche von M nach P. Angehalten. Die Ellipse berührt den Boden bei 135 von 1006 "
         "Pixeln."},
        {{"200", "abc", "50", 160, 25, 50, true, false, true, 7.0, 1006, {}},
         "Ellipse mit a 160, eingegeben 200, b 25, eingegeben abc und d 50. "
         "Gezeichnet ist nur die Kurve. Die Ellipse rollt."},
        {{"100", "70", "", 100, 70, 0, false, true, false, 0.0, 800, {}},
         "Ellipse mit a 100, b 70 und d 0, Feld leer. Gezeichnet ist nur die Ellipse mit "
         "M, F, P und der Speiche von M nach P. Angehalten. Die Ellipse berührt den Boden bei 0 "
         "von 800 Pixeln."},
        {{"100", "70", "50", 100, 70, 50, false, false, false, kStart, 1006, {}}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = DescribeScene(c.facts);
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_NE(text.find("Gezeichnet ist nur der Boden."), std::string::npos) << text;
    }
}

// While it runs, the text does not follow every tick; stopped, it says where the roll stands.
TEST(SceneDescription, RunningTextStaysStoppedTextMoves) {
    SceneFacts f{"100", "70", "50", 100, 70, 50, true, true, true, kStart, 1006, {}};
    const std::string running = DescribeScene(f);
    f.roll_param = kStart + 100 * 0.025;
    EXPECT_EQ(DescribeScene(f), running);
    f.running = false;
    const std::string later = DescribeScene(f);
    f.roll_param = kStart;
    EXPECT_NE(DescribeScene(f), later);
}

// Translated sentences may put the fillings in another order; a typed "%1" stays as typed.
TEST(SceneDescription, FillsTranslatedSentences) {
    SceneWords words = GermanSceneWords();
    words[static_cast<std::size_t>(SceneWord::kShape)] = "Shape: %3; %2; %1.";
    words[static_cast<std::size_t>(SceneWord::kValueTyped)] = "%1 = %2 (typed: %3)";
    words[static_cast<std::size_t>(SceneWord::kDrawnCurve)] = "Curve only.";
    words[static_cast<std::size_t>(SceneWord::kStopped)] = "Stopped at %1 of %2 (100%).";
    const SceneFacts f{"100", "%1", "50", 100, 25, 50, true, false, false, 0.0, 900, {}};
    EXPECT_EQ(DescribeScene(f, words),
              "Shape: d 50; b = 25 (typed: %1); a 100. Curve only. Stopped at 0 of 900 (100%).");
}

// A field's value for the ear: its text alone when that is the value in use, else both.
TEST(SceneDescription, FieldValueWordsSayTheValueInUse) {
    const struct {
        const char* text;
        int value;
        const char* said;
    } cases[] = {
        {"160", 160, "160"},
        {"200", 160, "200, verwendet 160"},
        {"", 25, "Feld leer, verwendet 25"},
        {"0050", 50, "0050, verwendet 50"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldValueWords(c.text, c.value), c.said) << c.text;
}

}  // namespace
}  // namespace kurvolant
