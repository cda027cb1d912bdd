#pragma once
// The drawing area: runs the drawing pass into its kept frame, shows what the passes changed at
// most once per display refresh, and asks for a pass when the system needs a repaint. It shows
// either a frame of its own size, or a fixed scene scaled to fit it (the full-screen view). It
// takes the keyboard focus by Tab and by a click; a focus reached by the keyboard is shown by a
// ring drawn on the screen only, never into the frame.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "render/qt_frame.h"
#include "session/frame_record.h"
#include "window/refresh_pacer.h"

namespace kurvolant {

class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Called when the system asks for a repaint; it is expected to call ShowPass.
    std::function<void()> OnPaint;

    // Empty (the default): frames of the area's own logical size at its device pixel ratio.
    // Else frames of the scene, scene's logical size at FitSceneScale of the area, centred on
    // whole device pixels, the rest of the area white. Repaints the area.
    void ShowScene(QSize scene);
    QSize Scene() const { return scene_; }
    // Size and scale the next pass is to draw at.
    PassSize NextPassSize() const;
    // Where the frame's top-left device pixel lies in the area's device pixels.
    QPoint FrameOffset() const;

    // How long a frame that cannot be shown at once may wait: until the next display refresh
    // (an input's frame), or one refresh more when a pass follows within that time anyway and
    // shows it (a tick's frame: no wake-up of its own).
    // Later: another pass follows at once and shows this one's changes with its own; this one
    // paints nothing, the next one paints them (FrameRenderer::Paint without paint). None: the
    // caller runs once per display refresh already (the animation's wake-up): shown at once.
    enum class Wait { NextRefresh, NextPass, Later, None };

    // Before a pass: a frame of that size and scale ready to draw into. Throws FrameError when it
    // cannot be had; nothing has changed then.
    void Prepare(const PassSize& size);
    // Draws the pass's record into the kept frame, synchronously. The frame goes to the screen
    // at once when this display refresh has had none yet, else it waits as told; what the screen
    // gets is always the latest frame, repainted where any pass since the last shown one changed
    // it. Inside a system repaint the frame is simply used.
    void ShowPass(const FrameRecord& record, Wait wait = Wait::NextRefresh);
    // A frame still waiting is shown at the next refresh: the passes that would have shown it
    // have stopped.
    void ShowWaitingFrame();
    // The window was exposed (uncovered, restored, shown), and the system repaints it now: that
    // repaint is one pass. The system may report one exposure as several events (a window
    // manager maps, frames and raises a restored window one after the other); events within
    // kExposureMs of the previous one belong to the same exposure and show the frame as it is.
    void Exposed();
    static constexpr int kExposureMs = 300;
    // The complete current frame, the last pass's, with its device pixel ratio.
    const QImage& Frame() const { return renderer_.Frame(); }
    // Whether a frame waits for its refresh.
    bool FrameWaiting() const { return !waiting_.isEmpty(); }

    // What the frame shows in words, for screen readers; listeners hear of a change, with the
    // text when spoken, else quietly (an announcement says what changed).
    void SetDescription(const QString& text, bool spoken = true);
    const QString& Description() const { return description_; }
    // The explored point, in the frame's logical pixels (none: no mark): a small ring drawn on
    // the screen after the frame, never into it.
    void SetMark(std::optional<QPointF> at);
    std::optional<QPointF> Mark() const { return mark_; }
    // The ring's radius and where it lies in the area (logical pixels).
    static constexpr int kMarkRadius = 6;
    QRect MarkRect() const;
    QPointF MarkCentre() const;
    // The focus ring's width inside the area's edge: two dark pixels, one white.
    static constexpr int kFocusRingWidth = 3;
    // Whether the ring is drawn: focused, and not by a click (whoever clicked knows where).
    bool RingShown() const { return hasFocus() && ring_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowNow();
    void ShowBy(Wait wait);
    void Arm(std::int64_t now, Wait wait);
    std::int64_t Now() const { return clock_.nsecsElapsed(); }
    // Repaints the ring's band from the frame as it is, without a pass.
    void RepaintRing();

    QtFrameRenderer renderer_;
    bool fresh_ = false;              // the frame was made for the repaint under way
    bool painting_ = false;           // inside paintEvent
    QElapsedTimer since_exposure_;    // since the last exposure event
    bool repeated_exposure_ = false;  // the repaint under way is for an exposure already shown

    QSize scene_;  // empty: the area's own size

    RefreshPacer pacer_;
    QElapsedTimer clock_;  // the pacer's clock
    QRect waiting_;        // logical pixels changed since the frame last shown
    QTimer due_;           // shows a waiting frame when no pass does
    std::int64_t due_at_ = 0;
    QString description_;
    bool ring_ = false;  // the focus came by the keyboard
    std::optional<QPointF> mark_;
};

}  // namespace kurvolant
