#include "KeypadEnter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>

namespace quindor {

namespace {

// Drops keypad Enter on its way to the widgets it watches. A button takes the
// key first and a dialog takes what its focused child leaves, so it watches
// the dialog and each of its buttons.
class KeypadEnterDropper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return IsKeypadEnter(*event) || QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Qt names the keypad's Enter Key_Enter and the main one Key_Return; the
// keypad modifier is not asked for, so that no modifier makes it a press.
bool IsKeypadEnter(const QEvent& event) {
    const auto* key = dynamic_cast<const QKeyEvent*>(&event);
    return key != nullptr &&
           (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) &&
           key->key() == Qt::Key_Enter;
}

void IgnoreKeypadEnter(QDialog& box) {
    auto* dropper = new KeypadEnterDropper(&box);
    box.installEventFilter(dropper);
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        button->installEventFilter(dropper);
    }
}

}  // namespace quindor
