#pragma once

#include <QLabel>

class QMouseEvent;

namespace quindor {

// A label that works as a link: a left click released over it emits clicked(),
// and screen readers see a link, named by its text, described by the address
// it opens (its accessible description), that they can press.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, const QString& address, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quindor
