#pragma once
// Return and keypad Enter click a focused push button, as Space does, without making it a
// default button (which would change how it is drawn).

class QAbstractButton;

namespace kurvolant {

// From now on Return and Enter on the focused button click it once per key press; held keys
// do not repeat the click. The filter that does it is owned by the button.
void ClickOnEnter(QAbstractButton* button);

}  // namespace kurvolant
