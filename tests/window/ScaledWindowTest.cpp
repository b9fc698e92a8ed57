// At 200 % scaling the window keeps its logical geometry and shows the
// pictures drawn at 2x, not the 1x ones blown up.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "WindowFixture.h"

namespace quindor {
namespace {

using testing::Window;

constexpr QSize kBanner2x(1440, 170);

int DifferingPixels(const QImage& a, const QImage& b, const QRect& area) {
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

TEST_F(Window, AtDoubleScaleKeepsItsLogicalGeometry) {
    ASSERT_EQ(window->devicePixelRatioF(), 2.0);
    EXPECT_EQ(window->size(), QSize(603, 262));
    EXPECT_EQ(Find<QWidget>("play")->geometry(), QRect(86, 86, 415, 21));
    EXPECT_EQ(window->grab().toImage().size(), QSize(1206, 524));
}

TEST_F(Window, AtDoubleScaleDrawsTheBannerDrawnAtTwiceTheResolution) {
    ASSERT_EQ(window->devicePixelRatioF(), 2.0);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage banner2x =
        QImage(QStringLiteral(":/assets/banner@2x.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(banner2x.size(), kBanner2x);
    const QRect visible(0, 0, 1206, 170);  // cut at the window's right edge

    EXPECT_EQ(DifferingPixels(shot, banner2x, visible), 0) << "pixel for pixel the 2x picture";

    const QImage blownUp = QImage(QStringLiteral(":/assets/banner.jpg"))
                               .scaled(kBanner2x, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(DifferingPixels(shot, blownUp, visible), visible.width() * visible.height() / 2)
        << "the 1x picture scaled up would look different";
}

TEST_F(Window, AtDoubleScaleShowsTheHandDrawnAtTwiceTheResolution) {
    const QCursor hand = HoveredCursor("korvalLabel");
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.pixmap().size(), QSize(64, 64));
    EXPECT_EQ(hand.pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(hand.hotSpot(), QPoint(24, 18)) << "the finger tip on the 64 x 64 picture";
}

}  // namespace
}  // namespace quindor
