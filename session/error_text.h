#pragma once
// An error's message as the user reads it: a full stop appended when its last character sorts
// above "." (UTF-8: its last byte); an empty message stays empty. Applying it twice changes
// nothing more.

#include <string>
#include <string_view>

namespace kurvolant {

std::string ErrorReportText(std::string_view message);

}  // namespace kurvolant
