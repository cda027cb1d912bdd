#pragma once
// The drawing area: shows finished frames and asks for one when the system needs a repaint.

#include <QImage>
#include <QWidget>
#include <functional>

namespace kurvolant {

class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Called when the system asks for a repaint; it is expected to call ShowFrame.
    std::function<void()> OnPaint;

    // Shows the frame at once (synchronously). Inside a system repaint it is simply used.
    void ShowFrame(QImage frame);
    const QImage& Frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    bool fresh_ = false;     // frame_ was made for the repaint under way
    bool painting_ = false;  // inside paintEvent
};

}  // namespace kurvolant
