#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace quindor::testing {

// Posts a real click on the widget, dispatched by the event processing that
// follows (a draw's yield, say), as if the player clicked meanwhile.
inline void PostClick(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

}  // namespace quindor::testing
