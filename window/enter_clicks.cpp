#include "window/enter_clicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace kurvolant {

namespace {

class EnterClicks : public QObject {
public:
    explicit EnterClicks(QAbstractButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Ctrl+Return and the like stay free for whatever else may want them.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // One click per press: toggling the animation a few dozen times a second helps nobody.
        if (!key->isAutoRepeat() && button_->isEnabled()) button_->click();
        return true;
    }

private:
    QAbstractButton* button_;
};

}  // namespace

void ClickOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterClicks(button));
}

}  // namespace kurvolant
