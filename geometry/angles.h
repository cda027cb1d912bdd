#pragma once
// The start value of the roll parameter and the exact test against odd multiples of pi/2.

namespace kurvolant {

// The double nearest to pi/2 (0x3FF921FB54442D18); it lies about 6.1e-17 below pi/2.
inline constexpr double kHalfPi = 0x1.921fb54442d18p+0;

// True when t >= k * pi/2, decided as with the exact, irrational bound, for any double t.
bool AtLeastHalfPiMultiple(double t, int k);

}  // namespace kurvolant
