#include "Artwork.h"

#include <QCursor>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPoint>

#include "SizedIconEngine.h"
#include "WindowLayout.h"

namespace quindor::artwork {

namespace {

constexpr QPoint kHandHotSpot(layout::kHandHotSpot.x, layout::kHandHotSpot.y);
const QString kIconFolder = QStringLiteral(":/assets/icons");

// The sizes the build put the flag into the program at, one picture each
// named flag-<size>.png; the build's list of sizes is the one place they are named.
QList<int> PictureSizes() {
    QList<int> sizes;
    const QString prefix = QStringLiteral("flag-");
    const QString suffix = QStringLiteral(".png");
    for (const QString& name : QDir(kIconFolder).entryList({prefix + u'*' + suffix}, QDir::Files)) {
        sizes.append(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt());
    }
    return sizes;
}

// The 2x picture where the screen has more than one device pixel per logical
// pixel: at 1.5 it is scaled down, which stays sharper than scaling 1x up.
QPixmap Picture(const QString& name, const QString& extension, qreal devicePixelRatio) {
    const bool highResolution = devicePixelRatio > 1.0;
    // The format is named so the image plugins need not be asked which one can read it.
    QPixmap picture(QStringLiteral(":/assets/%1%2.%3")
                        .arg(name, highResolution ? QStringLiteral("@2x") : QString(), extension),
                    extension.toUpper().toLatin1().constData());
    picture.setDevicePixelRatio(highResolution ? 2.0 : 1.0);
    return picture;
}

}  // namespace

QList<int> WindowIconSizes() { return {QUINDOR_WINDOW_ICON_SIZES}; }

bool MadeForOtherRatio(const QPixmap& picture, qreal devicePixelRatio) {
    return picture.isNull() || (picture.devicePixelRatio() > 1.0) != (devicePixelRatio > 1.0);
}

QPixmap Banner(qreal devicePixelRatio) {
    return Picture(QStringLiteral("banner"), QStringLiteral("jpg"), devicePixelRatio);
}

QIcon GameIcon() {
    return QIcon(new SizedIconEngine(kIconFolder + QStringLiteral("/flag-%1.png"), PictureSizes(),
                                     WindowIconSizes()));
}

QCursor HandCursor(qreal devicePixelRatio) {
    const QPixmap picture =
        Picture(QStringLiteral("hand-cursor"), QStringLiteral("png"), devicePixelRatio);
    // The X11 window system puts the hot spot on the picture's own pixels, so
    // on the 2x picture the finger tip is at twice the logical position.
    const QPoint hotSpot = kHandHotSpot * picture.devicePixelRatio();
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

}  // namespace quindor::artwork
