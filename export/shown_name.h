#pragma once
// A file name or argument as a one-line message shows it: control characters (a newline, a tab,
// an escape sequence's ESC, DEL) escaped C-style, so that the message stays one line and the
// terminal shows the name instead of obeying it. Other bytes pass unchanged.

#include <string>
#include <string_view>

namespace kurvolant {

inline std::string ShownName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        }
    }
    return shown;
}

}  // namespace kurvolant
