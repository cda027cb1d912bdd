/*
 * Fills a sentence's placeholders for what(), while the error keeps sentence and arguments apart
 * for translation.
 */
#include "session/translate_noop.h"

namespace kurvolant {

std::string FillSentence(std::string_view sentence, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        // '%1' gives n = 0; a character below '1' wraps to a huge n, so that '%' stays as text.
        const std::size_t n =
            i + 1 < sentence.size() ? static_cast<std::size_t>(sentence[i + 1] - '1') : args.size();
        if (sentence[i] == '%' && n < args.size()) {
            out += args[n];
            ++i;
        } else {
            out += sentence[i];
        }
    }
    return out;
}

// Only the pointer is kept: sentence must outlive the error.
TranslatableError::TranslatableError(const char* sentence,
                                     std::initializer_list<std::string_view> args)
    : std::runtime_error(FillSentence(sentence, {args.begin(), args.end()})),
      sentence_(sentence),
      args_(args.begin(), args.end()) {}

}  // namespace kurvolant
