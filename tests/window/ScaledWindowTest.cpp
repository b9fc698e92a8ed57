// At 200 % scaling the window keeps its logical geometry and shows the
// pictures drawn at 2x, not the 1x ones blown up.
#include <gtest/gtest.h>

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "WindowFixture.h"

namespace quindor {
namespace {

using testing::FlagPicture;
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

// The icon the window manager is handed comes, as Qt's X11 plugin asks for it
// (each offered size at the application's pixel ratio), at twice the pixels,
// from the pictures drawn for those: never a smaller one blown up.
TEST_F(Window, AtDoubleScaleTheOfferedIconSizesComeDrawnForTwiceThePixels) {
    const QIcon icon = window->windowIcon();
    ASSERT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    struct Case {
        int offered;
        int picture;  // the picture the device pixels come from
    };
    for (const Case& c : {Case{16, 32}, Case{32, 64}, Case{48, 128}}) {
        const QPixmap pixmap = icon.pixmap(QSize(c.offered, c.offered));
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << c.offered;
        const QImage got = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(got.size(), QSize(2 * c.offered, 2 * c.offered)) << c.offered;
        const QImage expected = FlagPicture(c.picture).scaled(got.size(), Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation);
        EXPECT_EQ(got, expected) << c.offered << " from the " << c.picture;
        const QImage blownUp = FlagPicture(c.offered).scaled(got.size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
        EXPECT_NE(got, blownUp) << c.offered;
    }
}

}  // namespace
}  // namespace quindor
