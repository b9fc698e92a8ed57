#pragma once

#include <QIconEngine>
#include <QList>
#include <QString>

namespace quindor {

// An icon drawn at several sizes, one picture file each, read only when a
// size is first asked for: a desktop that shows the icon at 32 pixels reads
// just that picture. Pixels from QPixmap's cache are shared between icons.
class SizedIconEngine : public QIconEngine {
public:
    // `pathPattern` holds %1 where the size goes, e.g. ":/icons/flag-%1.png".
    SizedIconEngine(QString pathPattern, QList<int> sizes);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The smallest size that covers `wanted`, or the largest there is.
    int BestSize(const QSize& wanted) const;

    QString pathPattern_;
    QList<int> sizes_;  // ascending
};

}  // namespace quindor
