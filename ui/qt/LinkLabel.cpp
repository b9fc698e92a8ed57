/*
 * Brings mouse clicks and screen reader presses on a label to one clicked() signal: the release
 * handler emits it for the pointer, and the installed factory supplies the accessible object that
 * emits it for a press action.
 */
#include "LinkLabel.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QMouseEvent>

#include "Artwork.h"

#include "LinkLabelAccessible.h"

namespace quindor {

namespace {

// A null answer lets Qt go on to its other factories, so every other class keeps its usual
// interface.
QAccessibleInterface* LinkLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new LinkLabelAccessible(qobject_cast<LinkLabel*>(object));
    }
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, const QString& address, QWidget* parent)
    : QLabel(text, parent) {
    // A local static is initialised once, so only the first label installs the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LinkLabelInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleDescription(address);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (cursor().shape() != Qt::BitmapCursor ||
        artwork::MadeForOtherRatio(cursor().pixmap(), ratio)) {
        setCursor(artwork::HandCursor(ratio));
    }
    QLabel::enterEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the label before letting go follows nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace quindor
