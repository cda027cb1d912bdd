#pragma once
// The spinner beside each field: what one step of its arrows (or Up and Down in the field) does,
// and how a held arrow repeats.

#include <string_view>

#include "session/frame_values.h"

namespace kurvolant {

inline constexpr int kSpinRepeatDelayMs = 400;    // held down this long, an arrow repeats
inline constexpr int kSpinRepeatIntervalMs = 50;  // at this steady rate, never faster

// The position after steps: from the field's text when it is a plain decimal integer (optional
// sign, ASCII digits; clamped), else from position; moved without wrapping, held to the range.
// The field's text becomes this number when it differs.
int SpinTarget(std::string_view text, int position, int steps, FieldRange range);

}  // namespace kurvolant
