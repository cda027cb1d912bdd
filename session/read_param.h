#pragma once
// Reads an integer parameter typed by the user: decimal with an optional sign, or hexadecimal
// after "$", "x" or "0x", 32-bit wrapping; a malformed text keeps the value read up to the fault,
// without its sign. The result is then raised to lo and lowered to hi, in that order.

#include <string_view>

namespace kurvolant {

int ReadParam(std::string_view text, int lo, int hi);

}  // namespace kurvolant
