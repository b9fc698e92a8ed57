#pragma once

#include <QLabel>

class QMouseEvent;

namespace quindor {

// A label that reports a left click released over it.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quindor
