#pragma once

#include <QLabel>

class QEnterEvent;
class QMouseEvent;

namespace quindor {

// A label that works as a link: the pointer turns into the pointing hand over
// it, a left click released over it emits clicked(), and screen readers see a
// link, named by its text, described by the address it opens (its accessible
// description), that they can press.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, const QString& address, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    // The hand is made when the pointer first comes over the link, and again
    // when the link has moved to a screen of another pixel ratio, so it is
    // always drawn for the screen it shows on.
    void enterEvent(QEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quindor
