#pragma once

#include <QWidget>

namespace quindor {

// Tells a screen reader's user news without moving the focus: an object
// screen readers know as a notification, shown again with the news as its
// name each time there is news. It draws nothing and takes no input, so
// nothing visible changes.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void Say(const QString& news);
};

}  // namespace quindor
