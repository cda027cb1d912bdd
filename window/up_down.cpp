#include "window/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace kurvolant {
namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 50;

// The value of a plain decimal integer (optional sign, ASCII digits only), saturated far outside
// the int range so that huge numbers still clamp to the right end; nothing for any other text.
std::optional<std::int64_t> ParseDecimal(const QString& text) {
    constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = std::min(value * 10 + (c - u'0'), kSaturation);
    }
    return negative ? -value : value;
}

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // Held down it repeats at one steady rate; QAbstractButton never accelerates.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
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
    maximum_ = std::max(min, max);
    SetPosition(position_);
}

void UpDown::SetPosition(int pos) {
    position_ = std::clamp(pos, minimum_, maximum_);
}

void UpDown::StepBy(int steps) {
    std::int64_t start = position_;
    if (buddy_) {
        if (const auto typed = ParseDecimal(buddy_->text())) start = *typed;
    }
    start = std::clamp<std::int64_t>(start, minimum_, maximum_);
    position_ = static_cast<int>(std::clamp<std::int64_t>(start + steps, minimum_, maximum_));
    if (!buddy_) return;
    const QString text = QString::number(position_);
    if (buddy_->text() != text) buddy_->setText(text);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first: the buddy also sends events while it is being destroyed, when
    // reading the guarded pointer would downcast a half-destroyed object.
    if (event->type() == QEvent::KeyPress && watched == buddy_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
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
    const int top = height() / 2;
    up_->setGeometry(0, 0, width(), top);
    down_->setGeometry(0, top, width(), height() - top);
}

}  // namespace kurvolant
