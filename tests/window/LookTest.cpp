// What the player reads keeps the window's own colours and legible fonts,
// whatever palette and widget style the desktop hands to Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <functional>

#include "ClassicLook.h"
#include "ModalAnswerer.h"
#include "PushButton.h"
#include "WindowFixture.h"
#include "WindowTexts.h"

namespace quindor {
namespace {

using testing::FlagPicture;
using testing::kWinningPicks;
using testing::ModalAnswerer;
using testing::Window;

// GNOME's dark style as it reaches Qt through the GTK platform theme.
QPalette DarkDesktopPalette() {
    QPalette dark(QColor(0xf0, 0xf0, 0xf0), QColor(0x32, 0x32, 0x32), QColor(0x4a, 0x4a, 0x4a),
                  QColor(0x1e, 0x1e, 0x1e), QColor(0x28, 0x28, 0x28), QColor(0xf0, 0xf0, 0xf0),
                  QColor(0xff, 0xff, 0xff), QColor(0x24, 0x24, 0x24), QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    return dark;
}

bool IsDark(const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }
bool IsBlue(const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

int Count(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The smallest rectangle holding every pixel that differs between two pictures.
QRect Differing(const QImage& a, const QImage& b) {
    QRect differing;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                differing |= QRect(x, y, 1, 1);
            }
        }
    }
    return differing;
}

// The control's picture with the focus and without it.
std::pair<QImage, QImage> WithAndWithoutFocus(QWidget* control) {
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus();
    return {focused, unfocused};
}

// A light control: most of it is drawn in light colours. The style may add
// its own accents (a focused list is filled with the highlight colour).
bool IsLight(const QImage& image, const QRect& area) {
    const int light = Count(image, area, [](const QColor& c) { return c.lightness() >= 100; });
    return light * 10 >= area.width() * area.height() * 8;
}

struct Desktop {
    const char* name;
    bool darkPalette;
    const char* style;
};

void PrintTo(const Desktop& d, std::ostream* os) { *os << d.name; }

class OnEveryDesktop : public Window, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        originalStyle = QApplication::style()->name();
        originalPalette = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam().style)));
        if (GetParam().darkPalette) {
            QApplication::setPalette(DarkDesktopPalette());
        }
        Window::SetUp();
    }

    void TearDown() override {
        window.reset();
        QApplication::setPalette(originalPalette);
        QApplication::setStyle(QStyleFactory::create(originalStyle));
    }

    // The window's picture, in window coordinates.
    QImage Shot() { return window->grab().toImage(); }

    // A control's rectangle in window coordinates.
    QRect Area(const char* name) {
        QWidget* control = Find<QWidget>(name);
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    }

    QString originalStyle;
    QPalette originalPalette;
};

TEST_P(OnEveryDesktop, AgePanelShowsDarkTextOnLightPanelsAndBlueLinks) {
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(100, 150), QColor(240, 240, 240)) << "inside the age panel";
    EXPECT_EQ(shot.pixelColor(1, 255), QColor(240, 240, 240)) << "below the panels";
    EXPECT_GT(Count(shot, Area("Label1"), IsDark), 60) << "the prompt is black";
    for (const char* control : {"ageCombo", "ageCommand"}) {
        EXPECT_TRUE(IsLight(shot, Area(control))) << control;
    }
    EXPECT_GT(Count(shot, Area("ageCommand"), IsDark), 5) << "Set is written in black";
    for (const char* link : {"korvalLabel", "authorLabel"}) {
        EXPECT_GT(Count(shot, Area(link), IsBlue), 40) << link << " is blue";
    }
}

TEST_P(OnEveryDesktop, GamePanelShowsDarkTextOnLightPanels) {
    StartAt(12);
    PlayYear({0.0f, testing::kLastDraw, 0.5f});
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(5, 160), QColor(240, 240, 240)) << "inside the game panel";
    EXPECT_GT(Count(shot, Area("infoLabel"), IsDark), 400) << "the situation is black";
    EXPECT_GT(Count(shot, Area("statusLabel"), IsDark), 200) << "the status line is black";
    EXPECT_TRUE(IsLight(shot, Area("play"))) << "the play button is light";
    EXPECT_GT(Count(shot, Area("play"), IsDark), 200) << "its caption is black";
    const QRect frame1 = Area("Frame1");
    EXPECT_GT(Count(shot, QRect(frame1.topLeft(), QSize(45, 12)), IsDark), 15)
        << "the Status caption is black";
}

TEST_P(OnEveryDesktop, MessageBoxesStayReadable) {
    StartAt(0);
    ModalAnswerer answerer({QMessageBox::Yes});
    PlayYear(kWinningPicks);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const auto& box = answerer.Seen()[0];
    EXPECT_GT(std::abs(box.textColour.lightness() - box.backgroundColour.lightness()), 120)
        << box.textColour.name().toStdString() << " on "
        << box.backgroundColour.name().toStdString();
}

// The focus is shown from the start, not only once Tab has been pressed.
TEST_P(OnEveryDesktop, FocusIsShownOnTheAgeListFromTheStart) {
    auto* list = Find<QWidget>("ageCombo");
    ASSERT_TRUE(list->hasFocus());
    const auto [focused, unfocused] = WithAndWithoutFocus(list);
    EXPECT_NE(focused, unfocused);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEveryDesktop,
                         ::testing::Values(Desktop{"LightFusion", false, "Fusion"},
                                           Desktop{"DarkFusion", true, "Fusion"},
                                           Desktop{"LightWindows", false, "Windows"},
                                           Desktop{"DarkWindows", true, "Windows"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogFont, IsTheArialMetricSansAtEightPoints) {
    const QFont font = look::DialogFont();
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    EXPECT_EQ(font.pointSizeF(), 8.0);
}

struct FitCase {
    const char* name;
    const char* family;
    double pointSize;
    int width;  // the play button's width the caption must fit
    bool shrinks;
    bool condensed;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittedFont : public ::testing::TestWithParam<FitCase> {};

// Where the fonts asked for are missing, a wider substitute still shows the
// whole caption without going below 8 pt.
TEST_P(FittedFont, FitsTheCaptionWithoutGoingBelowEightPoints) {
    const FitCase& c = GetParam();
    QPushButton button(QString::fromLatin1(window::kPlayCaption));
    QFont asked(QString::fromLatin1(c.family));
    asked.setPointSizeF(c.pointSize);
    const QFont fitted = look::FittedFont(asked, [&](const QFont& font) {
        button.setFont(font);
        return double(button.sizeHint().width()) / c.width;
    });
    button.setFont(fitted);

    EXPECT_LE(button.sizeHint().width(), c.width);
    EXPECT_GE(fitted.pointSizeF(), look::kSmallestPointSize);
    EXPECT_EQ(fitted.pointSizeF() < c.pointSize, c.shrinks) << fitted.pointSizeF();
    const bool condensed = fitted.stretch() != QFont::AnyStretch && fitted.stretch() < 100;
    EXPECT_EQ(condensed, c.condensed) << fitted.stretch();
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FittedFont,
    ::testing::Values(FitCase{"MetricSansFitsAsItIs", "Liberation Sans", 8, 415, false, false},
                      FitCase{"LargerFontShrinksFirst", "Liberation Sans", 9, 415, true, false},
                      FitCase{"WiderSansIsCondensed", "DejaVu Sans", 8, 415, false, true},
                      FitCase{"WiderLargerSansDoesBoth", "DejaVu Sans", 9, 415, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The play button shows its focus, and its caption, fitted to the font the
// desktop has, lies inside the line the focus draws around it: beside the
// first and last letters with a clear column, so a dotted frame never runs
// through them. Measured on the pixels, under both of Qt's styles, with the
// font the window asks for, a wider one that must be condensed and a larger
// one that shrinks.
struct CaptionCase {
    const char* name;
    const char* style;
    const char* family;
    double pointSize;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class PlayCaption : public Window, public ::testing::WithParamInterface<CaptionCase> {
protected:
    void SetUp() override {
        originalStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam().style)));
        Window::SetUp();
    }

    void TearDown() override {
        window.reset();
        QApplication::setStyle(QStyleFactory::create(originalStyle));
    }

    QString originalStyle;
};

TEST_P(PlayCaption, LiesInsideTheFocusLineWithAClearColumnBesideIt) {
    const CaptionCase& c = GetParam();
    StartAt(0);
    auto* play = Find<PushButton>("play");
    QFont asked(QString::fromLatin1(c.family));
    asked.setPointSizeF(c.pointSize);
    play->setFont(asked);
    play->FitCaption();
    ASSERT_TRUE(play->hasFocus());

    const QImage captioned = play->grab().toImage();
    const QString caption = play->text();
    play->setText(QString());
    const auto [focused, unfocused] = WithAndWithoutFocus(play);
    play->setText(caption);
    const QRect letters = Differing(captioned, focused);
    const QRect focusLine = Differing(focused, unfocused);

    ASSERT_FALSE(focusLine.isEmpty()) << "the focus shows";
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_GE(letters.left(), focusLine.left() + 2) << "a clear column after the left line";
    EXPECT_LE(letters.right(), focusLine.right() - 2) << "a clear column before the right line";
    EXPECT_GT(letters.top(), focusLine.top());
    EXPECT_LT(letters.bottom(), focusLine.bottom());
    EXPECT_GE(play->font().pointSizeF(), look::kSmallestPointSize);
    EXPECT_LE(play->sizeHint().width(), play->width());
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, PlayCaption,
    ::testing::Values(CaptionCase{"FusionAsAsked", "Fusion", "Liberation Sans", 8},
                      CaptionCase{"FusionWiderSans", "Fusion", "DejaVu Sans", 8},
                      CaptionCase{"FusionLarger", "Fusion", "Liberation Sans", 9},
                      CaptionCase{"WindowsAsAsked", "Windows", "Liberation Sans", 8},
                      CaptionCase{"WindowsWiderSans", "Windows", "DejaVu Sans", 8},
                      CaptionCase{"WindowsLarger", "Windows", "Liberation Sans", 9}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption with room to spare keeps the dialog font as it is, under both
// styles, though the styles' size hint asks every button for 75 or 80 pixels.
TEST_P(PlayCaption, ShortCaptionOfSetKeepsTheDialogFontWhole) {
    auto* set = Find<PushButton>("ageCommand");
    QFont asked(QString::fromLatin1(GetParam().family));
    asked.setPointSizeF(GetParam().pointSize);
    set->setFont(asked);
    set->FitCaption();

    EXPECT_EQ(set->font().pointSizeF(), GetParam().pointSize);
    EXPECT_TRUE(set->font().stretch() == QFont::AnyStretch || set->font().stretch() == 100)
        << "condensed to " << set->font().stretch() << " %";
}

// The window manager is handed every size the icon names, each read from its
// picture; only the sizes window managers draw a window's own icon at. The
// icon is the window's own: Qt would hand an application icon over as well.
TEST_F(Window, IconOffersTheWindowManagerSizesOnly) {
    EXPECT_TRUE(window->testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    const QIcon icon = window->windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  FlagPicture(size.width()))
            << size.width();
    }
}

// Painted at any desktop size, as Qt's own title bar on Wayland paints it at
// 22 pixels, the icon is the picture drawn for that size, not another scaled.
TEST_F(Window, IconIsPaintedAtEveryDesktopSizeFromItsOwnPicture) {
    const QIcon icon = window->windowIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage picture = FlagPicture(size);
        ASSERT_EQ(picture.size(), QSize(size, size)) << "the program holds the " << size;
        QImage painted(size, size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        icon.paint(&painter, painted.rect());
        painter.end();
        EXPECT_EQ(painted, picture) << size;
    }
}

}  // namespace
}  // namespace quindor
