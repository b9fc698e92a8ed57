// The page's style template filled in and parted.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "LayoutCss.h"
#include "Minifiers.h"
#include "PageMetrics.h"
#include "PageReading.h"
#include "StyleSheets.h"
#include "Templates.h"
#include "WebFonts.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

TEST(StyleSheet, TheTablesValuesComeInAndTheCommentsAndBlanksGo) {
    const PageStyle style = Style();
    for (const std::string& css : {style.firstScreen, style.later}) {
        EXPECT_FALSE(Contains(css, "/*"));
        EXPECT_FALSE(Contains(css, "{{"));
        EXPECT_FALSE(Contains(css, "\n\n"));
        EXPECT_TRUE(Contains(css, "\n@media (pointer:coarse),(max-width:602.98px){"));
        EXPECT_TRUE(Contains(css, "min-height:48px"));
    }
    EXPECT_TRUE(Contains(style.firstScreen, ":root{--u:min(1px,100vw / 603);--scale:1;"));
    EXPECT_TRUE(Contains(style.firstScreen, "main{display:block;padding:8px 0}\n"));
    EXPECT_TRUE(Contains(style.later, ".boxTitle{font-size:16px;padding:10px 12px}"));
}

TEST(StyleSheet, TheFontStepsRulesComeLastInTheirPartMinifiedWithIt) {
    const PageStyle style = Style();
    // The fitted sizes win over the layout's, for the first screen; the
    // faces are declared with the rest of the style.
    EXPECT_TRUE(style.firstScreen.ends_with(
        "\n@media (pointer:fine) and (min-width:603px){#korvalLabel{font-size:12px}\n}\n"))
        << style.firstScreen;
    EXPECT_TRUE(style.later.ends_with(
        "\n@font-face{font-family:\"Quindor Sans\";src:url(fonts/sans.woff2) format(\"woff2\")}\n"))
        << style.later;
    EXPECT_FALSE(Contains(style.firstScreen, "@font-face"));
    EXPECT_FALSE(Contains(style.later, "#korvalLabel{font-size:12px}"));
    // Minified already: the page and quindor.css hold them as they are.
    for (const std::string& css : {style.firstScreen, style.later}) {
        EXPECT_EQ(Minified(css), css);
    }
}

TEST(Page, TheFirstScreenWaitsForNoFileAndHasTheRulesOfWhatItShows) {
    const std::string html = Page();
    const PageStyle style = Style();
    // The page holds the first screen's style and the fonts' rules, and asks
    // for no style sheet and no script: its own inline script fetches the
    // rest once the first paint is shown.
    EXPECT_TRUE(Contains(html, "<style>\n" + style.firstScreen + "</style>"));
    EXPECT_FALSE(Contains(html, "<link rel=\"stylesheet\""));
    EXPECT_FALSE(Contains(html, "<script type=\"module\""));
    EXPECT_FALSE(Contains(html, "<script src="));
    EXPECT_EQ(style.later.find(":root"), std::string::npos);
    // Each control's rules are in the part of the screen that shows it: the
    // game panel's in the later part only.
    const std::string first = LayoutCss(Part::FirstScreen);
    const std::string later = LayoutCss(Part::Later);
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        bool inGamePanel = false;
        for (std::string_view at = control.name; at != layout::kWindowName;
             at = layout::Find(at).container) {
            inGamePanel = inGamePanel || at == "mainFrame";
        }
        const std::string shown = RulesFor(Unconditional(inGamePanel ? later : first), name);
        const std::string other = RulesFor(Unconditional(inGamePanel ? first : later), name);
        EXPECT_TRUE(Contains(shown, "font-family:")) << name;
        // What the first screen shows takes only its web font later.
        EXPECT_EQ(other, inGamePanel ? "" : "font-family:" + FontFamilies(control.font) + ";")
            << name;
    }
    // The first frame names no web font: it is not declared yet, and each
    // family named is a question the first frame waits for.
    for (const std::string_view family : {"Quindor Sans", "Quindor Serif", "Quindor Dialog"}) {
        EXPECT_FALSE(Contains(html.substr(0, html.find("</style>")), std::string(family)))
            << family;
        EXPECT_TRUE(Contains(style.later, std::string(family))) << family;
    }
    EXPECT_TRUE(Contains(style.firstScreen,
                         "body{margin:0;font-family:Arial,\"Liberation Sans\",sans-serif}\n"));
    EXPECT_TRUE(Contains(style.later, "body{font-family:\"Quindor Dialog\",Arial,"));
    EXPECT_TRUE(Contains(MediaBlock(first, DesktopMedia()), "#MainFrm{width:"));
    EXPECT_TRUE(Contains(style.later, ".box{"));
    EXPECT_FALSE(Contains(style.firstScreen, ".box{"));
    // The template must part its rules, once.
    EXPECT_THROW(StyleSheets("a{}", "", ""), std::invalid_argument);
    EXPECT_THROW(StyleSheets(std::string(kLaterRules) + std::string(kLaterRules), "", ""),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quindor::web::site
