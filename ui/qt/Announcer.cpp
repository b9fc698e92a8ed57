#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quindor {

namespace {

// What a screen reader sees of the announcer: a notification named by its news.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(Announcer::staticMetaObject.className())) {
        return new AnnouncerAccessible(qobject_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    // Factories are asked only once an application exists, which a widget implies.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&AnnouncerInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

// Screen readers speak a notification when it is shown: hidden first, it is
// shown anew for every piece of news, the same news twice included.
void Announcer::Say(const QString& news) {
    hide();
    setAccessibleName(news);
    show();
}

}  // namespace quindor
