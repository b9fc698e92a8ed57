#pragma once

#include <QList>
#include <QtGlobal>

class QCursor;
class QIcon;
class QPixmap;

// The game's pictures, each drawn at 1x and 2x: the one for a screen's device
// pixel ratio is picked here, so the window's geometry stays in logical pixels.
namespace quindor::artwork {

// The 720 x 85 banner; at ratios above 1 the picture drawn at 2x.
QPixmap Banner(qreal devicePixelRatio);

// Whether a picture made here for one screen is the wrong one for a screen
// of this ratio, as after the window moved to another screen.
bool MadeForOtherRatio(const QPixmap& picture, qreal devicePixelRatio);

// The sizes, in logical pixels, the window offers the desktop as its own
// icon; the build names them and says why (QUINDOR_WINDOW_ICON_SIZES).
QList<int> WindowIconSizes();

// The waving-flag icon: offered at WindowIconSizes(), painted at any size
// from the picture drawn for it or the next larger one (16 to 256 pixels).
QIcon GameIcon();

// The pointing hand shown over the link labels. Its hot spot is the tip of the
// index finger: (12, 9) on the 32 x 32 picture, (24, 18) on the 64 x 64 one.
QCursor HandCursor(qreal devicePixelRatio);

}  // namespace quindor::artwork
