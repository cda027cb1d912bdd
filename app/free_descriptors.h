#pragma once
// Whether the program has the file descriptors it needs, asked before Qt starts: Qt meeting
// their end aborts with a screenful of messages. Plain POSIX.

#include <string>

namespace kurvolant {

// Free descriptors the window or an export needs at most. Measured: an export starts with 7 free
// ones, the window with about 11 and holds 14 when idle; a save, its folder, file and encoder
// take a few more. Twice that, so that no path through the program meets the end.
inline constexpr int kDescriptorsNeeded = 32;

// How many descriptors can be opened now, counted up to needed (each opened and closed again).
int FreeDescriptors(int needed = kDescriptorsNeeded);

// The one line that says too few are free, without the program's name.
std::string TooFewDescriptorsText(int free, int needed = kDescriptorsNeeded);

}  // namespace kurvolant
