/*
 * Serves an icon from picture files of fixed sizes. Painting converts its rectangle to device
 * pixels and goes through pixmap(), which picks a file with BestSize() and scales it only when the
 * size differs.
 */
#include "SizedIconEngine.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace quindor {

SizedIconEngine::SizedIconEngine(QString pathPattern, QList<int> pictureSizes,
                                 QList<int> offeredSizes)
    : pathPattern_(std::move(pathPattern)),
      pictureSizes_(std::move(pictureSizes)),
      offeredSizes_(std::move(offeredSizes)) {
    // The binary search in BestSize() and its fallback to the last entry both need ascending
    // order.
    std::sort(pictureSizes_.begin(), pictureSizes_.end());
    std::sort(offeredSizes_.begin(), offeredSizes_.end());
}

// With pictures of 16, 32 and 48, a wanted 20x24 gives 32 and a wanted 64 gives 48. The list must
// not be empty, which callers check first.
int SizedIconEngine::BestSize(const QSize& wanted) const {
    const int side = std::max(wanted.width(), wanted.height());
    const auto covering = std::lower_bound(pictureSizes_.begin(), pictureSizes_.end(), side);
    return covering != pictureSizes_.end() ? *covering : pictureSizes_.last();
}

QPixmap SizedIconEngine::pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    if (pictureSizes_.isEmpty() || size.isEmpty()) {
        return {};
    }
    const int best = BestSize(size);
    QPixmap picture(pathPattern_.arg(best), "PNG");
    if (best == size.width() && best == size.height()) {
        return picture;
    }
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void SizedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
    // At ratio 2 a 16x16 rectangle asks for 32x32 pixels; marking the picture with the ratio makes
    // it 16 units wide again.
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QSize SizedIconEngine::actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    if (pictureSizes_.isEmpty()) {
        return {};
    }
    const int best = BestSize(size);
    // Never larger than asked: 20x20 served by the 32 picture reports 20x20.
    return QSize(best, best).boundedTo(size);
}

QList<QSize> SizedIconEngine::availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    QList<QSize> sizes;
    for (const int side : offeredSizes_) {
        sizes.append(QSize(side, side));
    }
    return sizes;
}

QIconEngine* SizedIconEngine::clone() const {
    return new SizedIconEngine(pathPattern_, pictureSizes_, offeredSizes_);
}

QString SizedIconEngine::key() const { return QStringLiteral("quindor-sized"); }

}  // namespace quindor
