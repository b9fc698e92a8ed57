#pragma once

class QDialog;
class QEvent;

namespace quindor {

// Keypad Enter is the screen reader's key: Orca's "where am I". Qt 6.4 asks
// the screen reader about every key and waits 100 ms for its answer; when none
// comes in time (a busy machine), it hands the key to the window as well. A
// button that took keypad Enter would then press itself while the screen
// reader reads it, so nothing in the game is pressed by keypad Enter: Return
// and Space press the focused button.
bool IsKeypadEnter(const QEvent& event);

// Keeps keypad Enter from pressing any of the box's buttons, the default
// button included; Return still presses the focused or default button.
void IgnoreKeypadEnter(QDialog& box);

}  // namespace quindor
