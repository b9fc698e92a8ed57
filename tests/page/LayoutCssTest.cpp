// The layout table's rules of the page's style, in its two layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutCss.h"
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

TEST(Page, OnADesktopEveryControlLiesAtItsTableRectangleInItsTableFont) {
    const std::string css = LayoutRules();
    const std::string desktop = LayoutRules(DesktopMedia());
    ASSERT_FALSE(desktop.empty()) << css;
    EXPECT_TRUE(Contains(RulesFor(desktop, layout::kWindowName),
                         "width:calc(603*var(--u));height:calc(262*var(--u))"));
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        const layout::Rect& r = control.rect;
        const std::string place = "left:" + WindowLength(r.left) + ";top:" + WindowLength(r.top) +
                                  ";width:" + WindowLength(r.width) +
                                  ";height:" + WindowLength(r.height);
        const std::string size =
            "font-size:" + WindowLength(PointsToPixels(control.font.pointSize));
        // The year lies on the banner, which both layouts scale alike.
        const std::string rules = RulesFor(name == "currentYearLabel" ? css : desktop, name);
        EXPECT_TRUE(Contains(rules, place)) << name << ": " << rules;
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
