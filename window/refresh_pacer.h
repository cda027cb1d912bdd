#pragma once
// When a finished frame may go to the screen: at most once per display refresh, counted on a
// clock of refresh periods. At 100 Hz or more every frame goes at once, as the passes come no
// faster than that. Plain arithmetic on a monotonic clock in nanoseconds, no Qt.

#include <cstdint>

namespace kurvolant {

class RefreshPacer {
public:
    // The display's refresh rate in Hz; anything not above 0 counts as 60.
    void SetRefreshRate(double hz);
    // Whether each frame is shown at once.
    bool Immediate() const { return period_ns_ == 0; }
    // A frame finished at now may be shown now: no frame has been shown in this refresh yet.
    bool MayShow(std::int64_t now) const;
    // A frame was shown at now.
    void Shown(std::int64_t now);
    // The start of the refresh after the one at now: the latest time a waiting frame may show.
    std::int64_t NextRefresh(std::int64_t now) const;

private:
    std::int64_t Refresh(std::int64_t now) const { return now / period_ns_; }

    std::int64_t period_ns_ = 1'000'000'000 / 60;
    bool shown_ = false;
    std::int64_t shown_refresh_ = 0;  // the refresh of the last frame shown
};

}  // namespace kurvolant
