#pragma once
// The drawing area: runs the drawing pass into its kept frame, shows what the pass changed, and
// asks for a pass when the system needs a repaint.

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>

#include "render/paint_pass.h"

namespace kurvolant {

class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Called when the system asks for a repaint; it is expected to call ShowPass.
    std::function<void()> OnPaint;

    // Runs the pass and shows its frame at once (synchronously), repainting only what changed.
    // Inside a system repaint the frame is simply used. On FrameError nothing has changed.
    void ShowPass(RollState& state, const PassInputs& in);
    // The window was exposed (uncovered, restored, shown), and the system repaints it now: that
    // repaint is one pass. The system may report one exposure as several events (a window
    // manager maps, frames and raises a restored window one after the other); events within
    // kExposureMs of the previous one belong to the same exposure and show the frame as it is.
    void Exposed();
    static constexpr int kExposureMs = 300;
    // The complete current frame as shown, with its device pixel ratio.
    const QImage& Frame() const { return renderer_.Frame(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameRenderer renderer_;
    bool fresh_ = false;              // the frame was made for the repaint under way
    bool painting_ = false;           // inside paintEvent
    QElapsedTimer since_exposure_;    // since the last exposure event
    bool repeated_exposure_ = false;  // the repaint under way is for an exposure already shown
};

}  // namespace kurvolant
