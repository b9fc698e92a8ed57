#pragma once

#include <QIconEngine>
#include <QList>
#include <QString>

namespace quindor {

// An icon drawn at several sizes, one picture file each, read only when a
// size is first asked for: a desktop that shows the icon at 32 pixels reads
// just that picture. Pixels from QPixmap's cache are shared between icons.
//
// It offers only some of its sizes (availableSizes(), which Qt's window
// system plugins hand to the window manager, reading each); any picture it
// has serves a painter or a pixmap asked for, so a size asked for at a
// device pixel ratio of 2 gets the picture drawn for twice the pixels.
class SizedIconEngine : public QIconEngine {
public:
    // `pathPattern` holds %1 where the size goes, e.g. ":/icons/flag-%1.png";
    // `pictureSizes` are the sizes there is a picture of, `offeredSizes` the
    // ones availableSizes() names.
    SizedIconEngine(QString pathPattern, QList<int> pictureSizes, QList<int> offeredSizes);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    // The smallest picture size that covers `wanted`, or the largest there is.
    int BestSize(const QSize& wanted) const;

    QString pathPattern_;
    QList<int> pictureSizes_;  // ascending
    QList<int> offeredSizes_;  // ascending
};

}  // namespace quindor
