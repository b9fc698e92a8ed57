#pragma once

#include <QPushButton>

class QKeyEvent;

namespace quindor {

// A push button that Return presses, as Space does, the way the focused
// button works in every dialog. A key held down presses it once, as a held
// Space does: the key's repeats are not presses. Keypad Enter presses nothing:
// it is the screen reader's (see KeypadEnter.h).
class PushButton : public QPushButton {
    Q_OBJECT

public:
    PushButton(const QString& caption, QWidget* parent = nullptr);

    // Where the widget style draws the focus frame while the button has the focus.
    QRect FocusFrame() const;

    // Gives the caption the largest font, up to the button's own, at which it
    // fits the button and lies inside the focus frame with a clear column
    // between the frame's line and the first and last letters. Never below
    // 8 pt: the font is condensed instead.
    void FitCaption();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int CaptionWidth(const QFont& font) const;
};

}  // namespace quindor
