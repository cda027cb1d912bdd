#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/translate_noop.h"

namespace kurvolant {
namespace {

// A translation may put the placeholders in any order; a lone or unknown % stays as written.
TEST(TranslatableError, FillsEachPlaceholderWhereverItStands) {
    struct Case {
        const char* sentence;
        std::vector<std::string> args;
        const char* filled;
    };
    const Case cases[] = {
        {"Kein Bild mit %1 x %2 Pixeln verfügbar",
         {"5000", "40"},
         "Kein Bild mit 5000 x 40 Pixeln verfügbar"},
        {"%2 by %1", {"a", "b"}, "b by a"},
        {"%1%1 %3", {"x", "y"}, "xx %3"},
        {"100 %", {"x"}, "100 %"},
        {"%", {}, "%"},
        {"%1 = %2", {"%2", "5"}, "%2 = 5"},  // what is filled in is not read again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(FillSentence(c.sentence, c.args), c.filled);
    }
}

TEST(TranslatableError, KeepsItsSentenceAndSaysItInGerman) {
    const char* sentence = "Kein Bild mit %1 x %2 Pixeln verfügbar";
    const TranslatableError error(sentence, {"7", "8"});
    EXPECT_STREQ(error.what(), "Kein Bild mit 7 x 8 Pixeln verfügbar");
    EXPECT_EQ(error.Sentence(), sentence);
    EXPECT_EQ(error.Args(), (std::vector<std::string>{"7", "8"}));
}

}  // namespace
}  // namespace kurvolant
