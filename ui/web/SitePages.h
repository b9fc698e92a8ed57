#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "WindowLayout.h"

// The web page's static files made from the layout table and the texts: the
// page itself, which shows the whole window before any script runs, and its
// style sheet, both filled in from templates (ui/web/*.in); the table as JSON
// for the page's tests; the web app manifest; and what the font step needs to
// subset and fit the page's fonts.
namespace quindor::web::site {

// Text for HTML content and attribute values in double quotes.
std::string HtmlEscaped(std::string_view text);
// A JSON string, quotes included. The text is UTF-8; control characters are escaped.
std::string JsonString(std::string_view text);
// A number as CSS and JSON write it: the shortest form that reads back the same.
std::string Number(double value);
// A length in CSS pixels at the window's own scale: the page scales the
// window down to a narrow screen through the custom property --u (one
// window pixel, 1px where there is room).
std::string WindowLength(double pixels);
double PointsToPixels(double points);

// The web font that stands in for a table font: the family the page declares
// and its weight.
struct WebFace {
    std::string_view family;
    int weight = 400;
    std::string_view source;  // the font file the face is made from, by the font step's key
    friend bool operator==(const WebFace&, const WebFace&) = default;
};
WebFace FaceFor(const layout::Font& font);
// The CSS font-family list: the web font first, then the table's face and the
// desktop's stand-in where installed.
std::string FontFamilies(const layout::Font& font);
// The first frame's list names the system's faces only; the web font comes
// first in the list the rest of the style gives (see LayoutCss).

// The controls inside a container, in reading order: top to bottom, and left
// to right within a row of controls whose heights overlap.
std::vector<const layout::Control*> ChildrenInReadingOrder(std::string_view container);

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

// A template with every "{{name}}" replaced by the value of that name.
// Throws std::invalid_argument when the template names a value not given, or
// leaves out one that is: a page that lost a text or got a stray one.
std::string Fill(std::string_view pageTemplate,
                 const std::map<std::string_view, std::string>& values);

// The table as JSON, with the desktop's scales, for the page's tests.
std::string LayoutJson();

// The page's style comes in two parts: the rules its first screen needs (the
// window, the age panel and the links), which the page itself holds so that
// its first frame waits for no file, and the rest (the game panel, the boxes,
// the ended page), the file quindor.css, which the page's script fetches
// after the first frame.
enum class Part { FirstScreen, Later };
// Every control's font and colour, and its place in each layout, for the
// controls of one part; the first screen's also the larger desktop's steps,
// and the later part the web fonts' lists of the controls the first screen
// shows in the system's faces.
std::string LayoutCss(Part part);
// The line of the style template that parts its rules.
inline constexpr std::string_view kLaterRules = "/* ---- after the first frame ---- */";
struct PageStyle {
    std::string firstScreen;
    std::string later;
};
// The style template filled in and parted, each part with the layout's rules.
PageStyle StyleSheets(std::string_view styleTemplate);
// The page, with `firstScreenCss` as its own style: the first part of its
// style and the fonts' rules, and its policy element empty: WithSecurityPolicy
// fills it in once nothing else changes the page.
std::string IndexHtml(std::string_view pageTemplate, std::string_view firstScreenCss);
// CSS without its comments and without the blanks it can do without, one rule a line.
std::string Minified(std::string_view css);
// The size of a picture, in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
// The size a PNG file's header gives; none for bytes that are no PNG.
std::optional<PictureSize> PngSize(std::string_view bytes);

// A picture of the game that the manifest offers browsers' install dialogs.
// scripts/screenshots.sh makes it as assets/screenshots/<file>; the site
// generator copies it to the site's screenshots/ folder.
struct Screenshot {
    std::string_view file;
    std::string_view formFactor;  // "narrow" (a phone) or "wide" (a desktop)
    std::string_view label;
};
extern const std::array<Screenshot, 2> kScreenshots;
inline constexpr std::string_view kScreenshotFolder = "screenshots";

// The web app manifest, given the sizes of kScreenshots' pictures in order.
std::string Manifest(std::span<const PictureSize> screenshotSizes);
std::string FontsJson();

}  // namespace quindor::web::site
