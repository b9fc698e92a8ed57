#pragma once

#include <QAccessibleWidget>

namespace quindor {

class LinkLabel;

// What a screen reader sees of a LinkLabel: a link named by the label's text,
// described by its address, with a press action that follows it.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    LinkLabel* Label() const;
};

}  // namespace quindor
