/*
 * Turns a left-button release inside the label's bounds into clicked(), then passes every release
 * on to QLabel.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace quindor {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace quindor
