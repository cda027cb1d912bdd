/*
 * Steps the integer in a line edit from two directions: clicks on the arrow buttons, and Up or
 * Down pressed in the field, which an event filter catches. Both meet in StepBy, which hands the
 * field's text and the stored position to SpinTarget, keeps the result and writes it back. Only
 * the key path then calls stepped_by_key.
 */
#include "window/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <string_view>

#include "session/spinner.h"

namespace kurvolant {
namespace {

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // Held down it repeats at one steady rate; QAbstractButton never accelerates.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kSpinRepeatDelayMs);
    button->setAutoRepeatInterval(kSpinRepeatIntervalMs);
    return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent),
      up_(MakeArrowButton(Qt::UpArrow, this)),
      down_(MakeArrowButton(Qt::DownArrow, this)) {
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
    resize(sizeHint());
    // A hidden widget gets its resize event only when shown, so the arrows are placed here too.
    PlaceButtons();
}

void UpDown::NameArrows(const QString& up, const QString& down) {
    up_->setAccessibleName(up);
    down_->setAccessibleName(down);
}

void UpDown::Attach(QLineEdit* buddy) {
    if (buddy_ == buddy) return;
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_) buddy_->installEventFilter(this);
}

void UpDown::SetRange(int min, int max) {
    minimum_ = min;
    // std::clamp needs ordered bounds: a range of 5 to 2 becomes 5 to 5, and position 0 moves to
    // 5.
    maximum_ = std::max(min, max);
    SetPosition(position_);
}

void UpDown::SetPosition(int pos) {
    position_ = std::clamp(pos, minimum_, maximum_);
}

void UpDown::StepBy(int steps) {
    // Kept in a named variable because the string_view below points into its bytes.
    const QByteArray typed = buddy_ ? buddy_->text().toUtf8() : QByteArray();
    position_ =
        SpinTarget(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())),
                   position_, steps, FieldRange{minimum_, maximum_});
    if (!buddy_) return;
    const QString text = QString::number(position_);
    // setText moves the caret and emits textChanged, so equal text is not rewritten.
    if (buddy_->text() != text) buddy_->setText(text);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first: the buddy also sends events while it is being destroyed, when
    // reading the guarded pointer would downcast a half-destroyed object.
    if (event->type() == QEvent::KeyPress && watched == buddy_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Slots run by setText may have detached or deleted the field, hence the second check.
            if (stepped_by_key && buddy_) stepped_by_key(buddy_->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void UpDown::PlaceButtons() {
    // An odd pixel goes to the lower arrow: height 25 splits into 12 and 13.
    const int top = height() / 2;
    up_->setGeometry(0, 0, width(), top);
    down_->setGeometry(0, top, width(), height() - top);
}

}  // namespace kurvolant
