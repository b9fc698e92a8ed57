#pragma once

#include <QGroupBox>

class QPaintEvent;

namespace quindor {

// A group frame drawn the same under every widget style: the panel colour
// inside a one-pixel border, and a caption, when there is one, that interrupts
// the top border line. Screen readers see it as a named group.
class PanelFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit PanelFrame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quindor
