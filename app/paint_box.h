#pragma once
// The drawing area: runs the drawing pass into its kept frame, shows what the pass changed, and
// asks for a pass when the system needs a repaint.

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
    // The complete current frame as shown, with its device pixel ratio.
    const QImage& Frame() const { return renderer_.Frame(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameRenderer renderer_;
    bool fresh_ = false;     // the frame was made for the repaint under way
    bool painting_ = false;  // inside paintEvent
};

}  // namespace kurvolant
