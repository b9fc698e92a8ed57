#include "PanelFrame.h"

#include <QFontMetrics>
#include <QPainter>

namespace quindor {

namespace {

constexpr int kCaptionIndent = 6;   // from the frame's left edge to the caption's gap
constexpr int kCaptionPadding = 2;  // free border line either side of the caption

}  // namespace

PanelFrame::PanelFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true);
}

void PanelFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect border = rect().adjusted(0, 0, -1, -1);
    const QFontMetrics metrics(font());
    if (!title().isEmpty()) {
        border.setTop(metrics.height() / 2);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border);
    if (title().isEmpty()) {
        return;
    }
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace quindor
