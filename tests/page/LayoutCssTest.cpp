// The layout table's rules of the page's style, in its two layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "LayoutCss.h"
#include "PageHtml.h"
#include "PageMetrics.h"
#include "PageReading.h"
#include "StyleSheets.h"
#include "TextFormats.h"
#include "WebFonts.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

TEST(Page, EveryControlOnceWithTheTablesFontAndColourInBothLayouts) {
    const std::string html = Page();
    const std::string css = LayoutRules();
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        EXPECT_EQ(Count(html, "id=\"" + name + "\""), 1u) << name;
        const std::string rules = RulesFor(css, name);
        EXPECT_TRUE(Contains(rules, "font-family:" + FontFamilies(control.font) + ";"))
            << name << ": " << rules;
        EXPECT_TRUE(
            Contains(rules, std::string("font-weight:") + (control.font.bold ? "700" : "400")))
            << name << ": " << rules;
        if (control.textColour) {
            const layout::Rgb c = *control.textColour;
            EXPECT_TRUE(Contains(rules, "color:rgb(" + std::to_string(c.red) + "," +
                                            std::to_string(c.green) + "," + std::to_string(c.blue) +
                                            ")"))
                << name << ": " << rules;
        }
    }
}

// A declaration's value in a control's rules ("" where none), and a length
// of the layout's in pixels of a window at 1x: "0", "Mpx", "calc(N*var(--u))"
// or "calc(N*var(--u) + Mpx)".
std::string Value(const std::string& rules, const std::string& property) {
    const std::size_t at = (";" + rules).find(";" + property + ":");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + property.size() + 1;
    return rules.substr(start, rules.find(';', start) - start);
}

double WindowPixels(const std::string& length) {
    if (length.empty() || length == "0") {
        return 0;
    }
    if (length.ends_with("px") && !length.starts_with("calc(")) {
        return std::stod(length);
    }
    const std::string prefix = "calc(";
    const std::string unit = "*var(--u)";
    const std::size_t times = length.find(unit);
    if (!length.starts_with(prefix) || times == std::string::npos || !length.ends_with(")")) {
        throw std::invalid_argument("not a window length: " + length);
    }
    const std::string plus =
        length.substr(times + unit.size(), length.size() - 1 - times - unit.size());
    return std::stod(length.substr(prefix.size(), times - prefix.size())) +
           (plus.empty() ? 0 : std::stod(plus.substr(plus.find('+') + 1)));
}

// Where a browser puts the floated controls of a container, from their
// rules alone, as CSS places left floats: each after the one before, its
// margins from there; one that clears starts below every earlier one; a frame
// as tall as what floats in it and its padding. A hidden panel takes no part.
// Returns the height of what floats in the container.
double Floated(const std::string& desktop, std::string_view container, std::string_view hidden,
               std::map<std::string, layout::Rect>& placed) {
    double right = 0;
    double rowTop = 0;
    double bottom = 0;
    for (const layout::Control* child : ChildrenInReadingOrder(container)) {
        const std::string name(child->name);
        const std::string rules = RulesFor(desktop, name);
        if (name == hidden || Value(rules, "margin").empty()) {
            continue;
        }
        std::istringstream margin(Value(rules, "margin"));
        std::string top;
        std::string marginRight;
        std::string marginBottom;
        std::string left;
        margin >> top >> marginRight >> marginBottom >> left;
        if (Value(rules, "clear") == "left") {
            right = 0;
            rowTop = bottom;
        }
        const double width = WindowPixels(Value(rules, "width") + Value(rules, "min-width"));
        const double height =
            child->kind == layout::Kind::Frame
                ? Floated(desktop, child->name, hidden, placed) +
                      WindowPixels(Value(rules, "padding-bottom"))
                : WindowPixels(Value(rules, "min-height") + Value(rules, "height"));
        const layout::Rect rect{static_cast<int>(right + WindowPixels(left)),
                                static_cast<int>(rowTop + WindowPixels(top)),
                                static_cast<int>(width), static_cast<int>(height)};
        placed[name] = rect;
        right = rect.Right();
        bottom = std::max(bottom, rect.Bottom() + WindowPixels(marginBottom));
    }
    return bottom;
}

TEST(Page, OnADesktopEveryControlLiesAtItsTableRectangleInItsTableFont) {
    const std::string css = LayoutRules();
    const std::string desktop = LayoutRules(DesktopMedia());
    ASSERT_FALSE(desktop.empty()) << css;
    EXPECT_EQ(Value(RulesFor(desktop, layout::kWindowName), "width"), "calc(603*var(--u))");
    std::map<std::string, layout::Rect> placed;
    // Each panel in turn, the other hidden: the window as tall as the table's.
    const std::string window = RulesFor(desktop, layout::kWindowName);
    for (const std::string_view hidden : {"ageFrame", "mainFrame"}) {
        const double height = Floated(desktop, layout::kWindowName, hidden, placed) +
                              WindowPixels(Value(window, "padding-bottom"));
        EXPECT_EQ(height, layout::kClientSize.height) << hidden << " hidden: " << window;
    }
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        const layout::Rect& r = control.rect;
        const std::string size =
            "font-size:" + WindowLength(PointsToPixels(control.font.pointSize));
        if (name == "currentYearLabel") {
            // The year lies on the banner, which both layouts scale alike.
            const std::string place =
                "left:" + WindowLength(r.left) + ";top:" + WindowLength(r.top) +
                ";width:" + WindowLength(r.width) + ";height:" + WindowLength(r.height);
            EXPECT_TRUE(Contains(RulesFor(css, name), place)) << RulesFor(css, name);
            EXPECT_TRUE(Contains(RulesFor(css, name), size)) << RulesFor(css, name);
            continue;
        }
        const std::string rules = RulesFor(desktop, name);
        ASSERT_TRUE(placed.contains(name)) << name << ": " << rules;
        const layout::Rect& at = placed.at(name);
        EXPECT_EQ(at.left, r.left) << name << ": " << rules;
        EXPECT_EQ(at.top, r.top) << name << ": " << rules;
        EXPECT_EQ(at.width, r.width) << name << ": " << rules;
        // A frame is as tall as what it holds and its padding; a label of
        // several lines may be a pixel taller, ending where the table's does.
        if (control.kind == layout::Kind::Frame) {
            EXPECT_EQ(at.height, r.height) << name << ": " << rules;
        } else {
            EXPECT_GE(at.height, r.height) << name << ": " << rules;
            EXPECT_LE(at.height, r.height + 1) << name << ": " << rules;
        }
        EXPECT_TRUE(Contains(rules, size)) << name << ": " << rules;
    }
}

TEST(Page, ForAHandEveryTextIsAtLeast16PixelsAndTheYearStaysOnTheBanner) {
    EXPECT_EQ(HandMedia(), "(pointer: coarse), (max-width: 602.98px)");
    EXPECT_EQ(DesktopMedia(),
              "(pointer: fine) and (min-width: 603px), "
              "(pointer: none) and (min-width: 603px)");
    const std::string hand = LayoutRules(HandMedia());
    ASSERT_FALSE(hand.empty());
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        const std::string rules = RulesFor(hand, name);
        if (name == "currentYearLabel") {
            EXPECT_EQ(rules, "") << "the year keeps its place on the banner";
        } else {
            // Every table font is smaller than 16 px but the year's.
            EXPECT_EQ(rules, "font-size:16px;") << name;
            EXPECT_FALSE(Contains(rules, "left:")) << name;
        }
    }
}

TEST(Page, OnALargerDesktopTheWindowIsDrawnLargerInStepsNeverAbove2) {
    const std::vector<DesktopScale> scales = DesktopScales();
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_EQ(scales.front(), (DesktopScale{1.25, 1508, 344}));
    EXPECT_EQ(scales.back(), (DesktopScale{2, 2412, 540}));
    // Desktop screens less a browser's chrome: the smallest at 1x, a common
    // monitor larger, with its smallest text (8 pt) at 16 px or more.
    EXPECT_EQ(DesktopFactor(1024, 500), 1);
    EXPECT_EQ(DesktopFactor(1366, 657), 1);
    EXPECT_GE(DesktopFactor(1920, 900) * PointsToPixels(layout::kSmallestPointSize), 16);
    EXPECT_EQ(DesktopFactor(2560, 1300), 2);
    // At every size from the window's own up, the window at its factor fits
    // the screen with the page's margins, and a larger screen never takes a
    // smaller factor.
    const layout::Size window = layout::kClientSize;
    for (int width = window.width; width <= 4000; width += 7) {
        for (int height = window.height + 2 * kPageMargin; height <= 2200; height += 11) {
            const double factor = DesktopFactor(width, height);
            ASSERT_GE(factor, 1);
            ASSERT_LE(factor, 2);
            ASSERT_LE(factor * window.width, width) << width << " x " << height;
            ASSERT_LE(factor * window.height + 2 * kPageMargin, height) << width << " x " << height;
            ASSERT_GE(DesktopFactor(width + 7, height + 11), factor) << width << " x " << height;
        }
    }
    // Each step is a factor of its own from its least viewport up; on a
    // desktop the window pixel is the factor's, and for a hand the factor is 1.
    const std::string css = LayoutCss(Part::FirstScreen);
    for (const DesktopScale& scale : scales) {
        EXPECT_EQ(MediaBlock(css, ScaleMedia(scale)),
                  ":root{--scale:" + Number(scale.factor) + "}\n")
            << scale.factor;
        EXPECT_EQ(DesktopFactor(scale.minWidth, scale.minHeight), scale.factor);
        EXPECT_LT(DesktopFactor(scale.minWidth - 1, 4000), scale.factor);
        EXPECT_LT(DesktopFactor(4000, scale.minHeight - 1), scale.factor);
    }
    EXPECT_LT(css.find(ScaleMedia(scales.back())), css.find(DesktopMedia() + "{"));
    EXPECT_TRUE(Contains(MediaBlock(css, DesktopMedia()), "\n:root{--u:calc(var(--scale)*1px)}\n"));
    EXPECT_TRUE(Contains(MediaBlock(css, HandMedia()), "\n:root{--scale:1}\n"));
    EXPECT_EQ(DesktopMedia(scales.front()),
              "(pointer: fine) and (min-width: 1508px) and (min-height: 344px), "
              "(pointer: none) and (min-width: 1508px) and (min-height: 344px)");
    // From the first step up the window takes the @2x banner at any device resolution.
    const std::string style = Style().firstScreen;
    EXPECT_TRUE(Contains(style,
                         "@media (pointer:fine) and (min-width:1508px) and (min-height:344px),"
                         "(pointer:none) and (min-width:1508px) and (min-height:344px){.window{"
                         "background-image:url(banner@2x.jpg);background-image:image-set("
                         "url(banner@2x.webp) type(\"image/webp\"),url(banner@2x.jpg) "
                         "type(\"image/jpeg\"))}\n"));
}

}  // namespace
}  // namespace quindor::web::site
