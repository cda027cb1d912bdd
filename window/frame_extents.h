#pragma once
// The frame the window manager will put around a window that is not shown yet, so that the
// whole window can be sized and centred before its first frame appears.

#include <QMargins>
#include <optional>

class QWindow;

namespace kurvolant {

// On X11 asks the window manager (_NET_REQUEST_FRAME_EXTENTS) and waits at most timeout_ms for
// the answer; in the window's logical pixels, rounded up. Nothing when not on X11, when the
// window manager does not offer the request, or it does not answer in time.
std::optional<QMargins> RequestFrameExtents(QWindow* window, int timeout_ms);

}  // namespace kurvolant
