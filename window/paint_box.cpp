#include "window/paint_box.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/scene_fit.h"
#include "window/accessibility.h"

namespace kurvolant {

namespace {

// The logical rectangle that covers a rectangle of device pixels.
QRect ToLogical(const QRect& device, double scale) {
    const int left = static_cast<int>(std::floor(device.left() / scale));
    const int top = static_cast<int>(std::floor(device.top() / scale));
    const int right = static_cast<int>(std::ceil((device.right() + 1) / scale));
    const int bottom = static_cast<int>(std::ceil((device.bottom() + 1) / scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The focus leaves for, or comes back from, a menu or another window.
bool Returning(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // Every frame covers the whole area: no background fill underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and a click reach it, so that the picture's keys (menu, copy, steps) work on it: a
    // click on the picture must not leave the keys typing into a field.
    setFocusPolicy(Qt::StrongFocus);
    clock_.start();
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, [this] { ShowBy(Wait::NextRefresh); });
}

void PaintBox::ShowScene(QSize scene) {
    if (scene == scene_) return;
    scene_ = scene;
    update();
}

PassSize PaintBox::NextPassSize() const {
    if (scene_.isEmpty()) return {width(), height(), devicePixelRatioF()};
    return {scene_.width(), scene_.height(),
            FitSceneScale(width(), height(), devicePixelRatioF(), scene_.width(), scene_.height())};
}

QPoint PaintBox::FrameOffset() const {
    const QImage& frame = renderer_.Frame();
    if (scene_.isEmpty() || frame.isNull()) return {};
    // Centred; an odd pixel left over goes below and right.
    const double ratio = devicePixelRatioF();
    const int w = static_cast<int>(std::floor(width() * ratio));
    const int h = static_cast<int>(std::floor(height() * ratio));
    return {std::max(0, w - frame.width()) / 2, std::max(0, h - frame.height()) / 2};
}

void PaintBox::Prepare(const PassSize& size) {
    renderer_.Prepare(size);
}

void PaintBox::ShowPass(const FrameRecord& record, Wait wait) {
    if (wait == Wait::Later && !painting_) {
        // Its frame is never shown: the pass that follows at once paints this one's changes
        // with its own.
        renderer_.Advance(record);
        return;
    }
    renderer_.Paint(record);
    // The scene's frame lies in the area at an offset, one device pixel to one; the area's own
    // frame at the offset 0 and its own ratio, the frame's.
    const double ratio =
        scene_.isEmpty() ? renderer_.Frame().devicePixelRatio() : devicePixelRatioF();
    waiting_ |= ToLogical(renderer_.Damage().translated(FrameOffset()), ratio);
    if (painting_ || wait == Wait::Later) return;  // the repaint under way shows it
    if (wait == Wait::None) {
        ShowNow();
        return;
    }
    const QScreen* display = screen();
    pacer_.SetRefreshRate(display ? display->refreshRate() : 0.0);
    ShowBy(wait);
}

void PaintBox::ShowWaitingFrame() {
    if (FrameWaiting()) ShowBy(Wait::NextRefresh);
}

void PaintBox::ShowBy(Wait wait) {
    const std::int64_t now = Now();
    if (pacer_.MayShow(now)) {
        ShowNow();
        return;
    }
    Arm(now, wait);
}

void PaintBox::Arm(std::int64_t now, Wait wait) {
    std::int64_t due = pacer_.NextRefresh(now);
    if (wait == Wait::NextPass) due = pacer_.NextRefresh(due);
    if (due_.isActive() && due_at_ <= due) return;
    due_at_ = due;
    constexpr std::int64_t kNsPerMs = 1'000'000;
    due_.start(static_cast<int>((due - now + kNsPerMs - 1) / kNsPerMs));
}

void PaintBox::ShowNow() {
    due_.stop();
    const QRect r = std::exchange(waiting_, QRect());
    pacer_.Shown(Now());
    fresh_ = true;
    repaint(r);
    fresh_ = false;  // also when the repaint did not happen (hidden window)
}

void PaintBox::Exposed() {
    const bool repeated = since_exposure_.isValid() && since_exposure_.elapsed() < kExposureMs;
    since_exposure_.start();
    if (!repeated) {
        update();  // a repaint, where Qt might show its stored copy of the window
        return;
    }
    // The system's own repaint follows at once; should none come, the flag goes with the
    // events at hand.
    repeated_exposure_ = true;
    QTimer::singleShot(0, this, [this] { repeated_exposure_ = false; });
}

void PaintBox::SetDescription(const QString& text, bool spoken) {
    if (text == description_) return;
    description_ = text;
    ReportChange(this, Changed::kDescription, spoken ? text : QString());
}

QPointF PaintBox::MarkCentre() const {
    // The scene's frame lies at its offset, scaled; the area's own frame one to one.
    if (!mark_ || scene_.isEmpty()) return mark_.value_or(QPointF());
    return (*mark_ * NextPassSize().scale + QPointF(FrameOffset())) / devicePixelRatioF();
}

QRect PaintBox::MarkRect() const {
    if (!mark_) return {};
    const double r = kMarkRadius + 1.0;  // half the pen's width around the circle
    return QRectF(MarkCentre() - QPointF(r, r), QSizeF(2 * r, 2 * r))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void PaintBox::SetMark(std::optional<QPointF> at) {
    if (at == mark_) return;
    const QRect before = MarkRect();
    mark_ = at;
    // The frame as it stands: the mark is no input to the pass.
    fresh_ = true;
    repaint(QRegion(before).united(MarkRect()));
    fresh_ = false;
}

void PaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Back from a menu or another window, the focus is as it came before.
    if (!Returning(event->reason())) ring_ = event->reason() != Qt::MouseFocusReason;
    if (ring_) RepaintRing();
}

void PaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (ring_) RepaintRing();
    if (!Returning(event->reason())) ring_ = false;
}

void PaintBox::RepaintRing() {
    // The frame as it stands, as for an exposure shown already: focus is no input to the pass.
    const QRect inner =
        rect().adjusted(kFocusRingWidth, kFocusRingWidth, -kFocusRingWidth, -kFocusRingWidth);
    fresh_ = true;
    repaint(QRegion(rect()).subtracted(QRegion(inner)));
    fresh_ = false;
}

void PaintBox::paintEvent(QPaintEvent* event) {
    const bool pass = !fresh_ && OnPaint && !repeated_exposure_;
    repeated_exposure_ = false;
    if (pass) {
        // A repaint the system asked for makes a frame of its own, like any other event.
        painting_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{painting_};
        OnPaint();
    }
    fresh_ = false;
    const QImage& frame = renderer_.Frame();
    if (frame.isNull()) return;
    // Only the part asked for, device pixel for device pixel.
    const QRect r = event->rect();
    QPainter painter(this);
    if (scene_.isEmpty()) {
        const double s = frame.devicePixelRatio();
        painter.drawImage(QRectF(r), frame,
                          QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
    } else {
        // The scene's frame at its offset, one to one at the area's ratio; white around it.
        const double s = devicePixelRatioF();
        const QPoint at = FrameOffset();
        // Whole device pixels, so that the copy stays one to one at a fractional ratio; the
        // paint event's own clip keeps it to the part asked for.
        const QRectF asked(
            QPointF(std::floor(r.left() * s), std::floor(r.top() * s)),
            QPointF(std::ceil((r.right() + 1) * s), std::ceil((r.bottom() + 1) * s)));
        const QRectF shown = asked & QRectF(QPointF(at), QSizeF(frame.size()));
        // The frame is opaque: white under it shows only around it.
        painter.fillRect(r, Qt::white);
        if (!shown.isEmpty())
            painter.drawImage(
                QRectF(shown.x() / s, shown.y() / s, shown.width() / s, shown.height() / s), frame,
                shown.translated(-at));
    }
    if (const QRect mark = MarkRect(); !mark.isNull() && event->region().intersects(mark)) {
        // A dark ring with a white one inside it, seen on the curve's colours and on white.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const QPointF centre = MarkCentre();
        painter.setPen(QPen(QColor(0x1A, 0x1A, 0x1A), 2.0));
        painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
        painter.setPen(QPen(Qt::white, 1.0));
        painter.drawEllipse(centre, kMarkRadius - 1.5, kMarkRadius - 1.5);
        painter.restore();
    }
    if (RingShown()) {
        // Dark outside, white inside: at least 3:1 against whatever the frame has at its edge.
        painter.setPen(Qt::NoPen);
        const QRect outer = rect();
        const QRegion dark = QRegion(outer).subtracted(QRegion(outer.adjusted(2, 2, -2, -2)));
        const QRect light = outer.adjusted(2, 2, -2, -2);
        painter.setClipRegion(event->region());
        for (const QRect& band : dark) painter.fillRect(band, QColor(0x1A, 0x1A, 0x1A));
        for (const QRect& band : QRegion(light).subtracted(QRegion(light.adjusted(1, 1, -1, -1))))
            painter.fillRect(band, Qt::white);
    }
    // Whatever reaches the screen counts for this refresh.
    pacer_.Shown(Now());
    if (r.contains(waiting_)) {
        waiting_ = QRect();
        due_.stop();
    } else if (FrameWaiting()) {
        Arm(Now(), Wait::NextRefresh);  // the rest, outside the part asked for
    }
}

}  // namespace kurvolant
