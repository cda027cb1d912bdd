#include "session/error_text.h"

namespace kurvolant {

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    // A multi-byte character's last byte is above '.' too, as the character itself is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace kurvolant
