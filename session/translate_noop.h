#pragma once
// Marks a text of the core for the translation catalogue without translating it here: the core
// knows no translator, the faces look the text up under its context. lupdate reads the marker as
// Qt's QT_TRANSLATE_NOOP. An error the user reads carries its sentence and what fills it, so that
// a face can say it in its language; what() is the German text.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define KV_TRANSLATE_NOOP(context, text) text

namespace kurvolant {

// The catalogue context of the errors a user reads.
inline constexpr const char* kErrorContext = "ErrorReport";

// sentence (marked under kErrorContext) with %1, %2, ... filled from args.
class TranslatableError : public std::runtime_error {
public:
    TranslatableError(const char* sentence, std::initializer_list<std::string_view> args = {});
    const char* Sentence() const { return sentence_; }
    const std::vector<std::string>& Args() const { return args_; }

private:
    const char* sentence_;
    std::vector<std::string> args_;
};

// Fills %1..%9 of sentence from args, in whatever order the sentence has them.
std::string FillSentence(std::string_view sentence, const std::vector<std::string>& args);

}  // namespace kurvolant
