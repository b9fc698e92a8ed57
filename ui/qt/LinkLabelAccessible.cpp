/*
 * Presents the label to assistive technology as a link, reading its text live and turning a press
 * into the label's own signal.
 */
#include "LinkLabelAccessible.h"

#include "LinkLabel.h"

namespace quindor {

LinkLabelAccessible::LinkLabelAccessible(LinkLabel* label)
    : QAccessibleWidget(label, QAccessible::Link) {}

LinkLabel* LinkLabelAccessible::Label() const { return qobject_cast<LinkLabel*>(widget()); }

QString LinkLabelAccessible::text(QAccessible::Text t) const {
    // An accessible name set on the label wins over its visible text.
    if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
        return Label()->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State LinkLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList LinkLabelAccessible::actionNames() const { return {pressAction()}; }

// Emitting directly needs no mouse position; other action names do nothing.
void LinkLabelAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        emit Label()->clicked();
    }
}

}  // namespace quindor
