#include "PanelFrame.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace quindor {

namespace {

constexpr int kCaptionIndent = 6;   // from the frame's left edge to the caption's gap
constexpr int kCaptionPadding = 2;  // free border line either side of the caption

}  // namespace

PanelFrame::PanelFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true);
}

void PanelFrame::paintEvent(QPaintEvent* event) {
    const QFontMetrics metrics(font());
    QRect border = rect().adjusted(0, 0, -1, -1);
    QRect caption;
    if (!title().isEmpty()) {
        border.setTop(metrics.height() / 2);
        caption = QRect(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                        metrics.height());
    }
    // A label changing inside repaints only its own rectangle: the background
    // is filled already, and the lines need drawing only where they are touched.
    const QRect touched = event->rect();
    if (border.adjusted(1, 1, -1, -1).contains(touched) && !caption.intersects(touched)) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border);
    if (caption.isNull()) {
        return;
    }
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace quindor
