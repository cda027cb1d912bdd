#pragma once
// Numbers as text for output that must be the same on every platform.

#include <string>

namespace kurvolant {

// The text std::to_chars(v) gives (the shortest that reads back as v, fixed or scientific,
// whichever is shorter, fixed on a tie), also where the C++ library has no floating-point
// to_chars (emscripten's). For finite v.
std::string ShortestNumber(double v);

}  // namespace kurvolant
