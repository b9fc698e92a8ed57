#include "AgeList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

#include "WindowLayout.h"

namespace quindor {

namespace {

// What a screen reader sees of the age list: a combo box named by its prompt,
// that drops down the list of ages and can be opened and closed, whose value
// and text are the chosen age (empty while none is chosen). The text is read
// only: no caret, no selection.
class AgeListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AgeListAccessible(AgeList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = List()->view()->isVisible();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Chosen() : QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        if (List()->view()->isVisible()) {
            List()->hidePopup();
        } else {
            List()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

    // An end below 0 means the end of the text.
    QString text(int start, int end) const override {
        const QString chosen = Chosen();
        return chosen.mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(Chosen().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    int selectionCount() const override { return 0; }
    void selection(int /*index*/, int* start, int* end) const override {
        *start = 0;
        *end = 0;
    }
    void addSelection(int /*start*/, int /*end*/) override {}
    void removeSelection(int /*index*/) override {}
    void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

private:
    AgeList* List() const { return qobject_cast<AgeList*>(widget()); }
    QString Chosen() const { return List()->currentText(); }
};

QAccessibleInterface* AgeListInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(AgeList::staticMetaObject.className())) {
        return new AgeListAccessible(qobject_cast<AgeList*>(object));
    }
    return nullptr;
}

}  // namespace

AgeList::AgeList(QWidget* parent) : QComboBox(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&AgeListInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    for (const std::string& age : layout::AgeEntries()) {
        addItem(QString::fromStdString(age));
    }
    setCurrentIndex(-1);
}

}  // namespace quindor
