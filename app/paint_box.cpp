#include "app/paint_box.h"

#include <QPainter>

namespace kurvolant {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // Every frame covers the whole area: no background fill underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::ShowFrame(QImage frame) {
    frame_ = std::move(frame);
    if (painting_) return;
    fresh_ = true;
    repaint();
    fresh_ = false;  // also when the repaint did not happen (hidden window)
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (!fresh_ && OnPaint) {
        // A repaint the system asked for makes a frame of its own, like any other event.
        painting_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{painting_};
        OnPaint();
    }
    fresh_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
}

}  // namespace kurvolant
