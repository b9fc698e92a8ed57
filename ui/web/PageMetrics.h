#pragma once

#include <string>
#include <vector>

#include "WindowLayout.h"

// The page's lengths and media queries, from the layout table: the window
// pixel, the two layouts (the window as the table draws it, and the same
// controls laid out for a hand) and the larger desktop's steps.
namespace quindor::web::site {

// A button's text keeps this much room from either side: its border and padding.
inline constexpr double kButtonBorder = 1;
inline constexpr double kButtonPadding = 5;

// For a hand: no text smaller, and no control a finger presses narrower or
// lower, than these (CSS pixels: the phone platforms' 16-px body text and
// 48-dp targets).
inline constexpr double kHandTextPixels = 16;
inline constexpr double kHandTargetPixels = 48;

// A length in CSS pixels at the window's own scale: the page scales the
// window down to a narrow screen through the custom property --u (one
// window pixel, 1px where there is room).
std::string WindowLength(double pixels);
double PointsToPixels(double points);

// The room a control's text has across, in pixels: a button's less its sides.
double TextRoom(const layout::Control& control);

// The media queries of the page's two layouts: the window as the table draws
// it, and the same controls laid out for a hand where the primary pointer is
// a finger or the screen is narrower than the window.
std::string DesktopMedia();
std::string HandMedia();

// On a desktop with room the window is drawn larger: every length of the
// table, and of the boxes and the ended page, times one factor, in the steps
// a desktop's display scale takes. A step is taken where the window at that
// factor takes at most half the viewport's width and fits its height with the
// page's margins; elsewhere the factor is 1.
struct DesktopScale {
    double factor = 1;
    // The least viewport, in CSS pixels, that takes the factor.
    int minWidth = 0;
    int minHeight = 0;
    friend bool operator==(const DesktopScale&, const DesktopScale&) = default;
};
// The page's margin above and below the window, in CSS pixels at any factor.
inline constexpr int kPageMargin = 8;
// Every step above 1, smallest first.
std::vector<DesktopScale> DesktopScales();
// The factor of a desktop viewport of this size, in CSS pixels.
double DesktopFactor(double width, double height);
// The media query of a viewport large enough for this step or a larger one,
// and of a desktop that takes it.
std::string ScaleMedia(const DesktopScale& scale);
std::string DesktopMedia(const DesktopScale& scale);
// Where the window takes the @2x banner (a device of more than one pixel to
// the CSS pixel, or a desktop drawn larger) and where the 1x one: the two
// never meet and leave nothing out, so that the page can ask for its banner
// before its style is read and be sure the style takes the same one.
std::string SharpBannerMedia();
std::string PlainBannerMedia();

}  // namespace quindor::web::site
