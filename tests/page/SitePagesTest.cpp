// The page's static files as the generator writes them from the layout table.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "SitePages.h"
#include "Templates.h"
#include "WebGame.h"
#include "WebPage.h"
#include "WindowLayout.h"
#include "WindowTexts.h"

namespace quindor::web::site {
namespace {

// Builds the page, its styles and its JSON files in memory and searches the texts for what the
// layout table and the game need. Page() runs the templates through StyleSheets and IndexHtml; the
// layout's rules come from LayoutCss, are cut by MediaBlock or Unconditional, and are then
// narrowed to one control by RulesFor. These readers rely on the written form, one rule a line and
// a media block closed by a brace on its own line, so a change of format fails tests too. Matches
// evaluates the media queries for sample devices, whose expected banner follows from
// DesktopFactor. The tests keep no changing state between them.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa". An empty part would match at every position, the end included.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The parts one after another, built in one string.
std::string Concatenated(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

std::vector<std::string> Names(const std::vector<const layout::Control*>& controls) {
    std::vector<std::string> names;
    names.reserve(controls.size());
    // Each pointer is followed without a check, so the list must hold no null.
    for (const layout::Control* control : controls) {
        names.emplace_back(control->name);
    }
    return names;
}

TEST(Escaping, HtmlAndJsonEscapeWhatWouldEndTheirText) {
    // Each row gives a text, its HTML form and its JSON form with the quotes around it. The row
    // with a zero byte states its length of 9, because a view made from a plain literal would stop
    // after "nul". HTML leaves control characters as they are, while JSON writes them as escapes;
    // the UTF-8 bytes of the last row pass through both unchanged.
    const struct {
        std::string_view text;
        std::string_view html;
        std::string_view json;
    } cases[] = {
        {"plain $64 :)", "plain $64 :)", "\"plain $64 :)\""},
        {"a<b>&c", "a&lt;b&gt;&amp;c", "\"a<b>&c\""},
        {"say \"hi\" it's", "say &quot;hi&quot; it&#39;s", "\"say \\\"hi\\\" it's\""},
        {"back\\slash", "back\\slash", "\"back\\\\slash\""},
        {"two\r\nlines\ttab", "two\r\nlines\ttab", "\"two\\r\\nlines\\ttab\""},
        {std::string_view("nul\0bell\a", 9), std::string_view("nul\0bell\a", 9),
         "\"nul\\u0000bell\\u0007\""},
        {"caf\xC3\xA9", "caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlEscaped(c.text), c.html) << c.text;
        EXPECT_EQ(JsonString(c.text), c.json) << c.text;
    }
}

TEST(Lengths, NumbersAreShortestAndPointsBecomeWindowPixels) {
    // Whole numbers are written without a decimal point, so a length computed as a double still
    // gives the same text as an integer.
    EXPECT_EQ(Number(381), "381");
    EXPECT_EQ(Number(9.75), "9.75");
    // A point is 4/3 of a pixel: 9 points are 12 pixels, 23.25 are 31 and 9.75 are 13.
    EXPECT_EQ(Number(PointsToPixels(9)), "12");
    EXPECT_EQ(Number(PointsToPixels(23.25)), "31");
    EXPECT_EQ(Number(PointsToPixels(9.75)), "13");
    // Lengths stay multiples of the variable --u, so redefining that one variable resizes
    // everything placed this way.
    EXPECT_EQ(WindowLength(603), "calc(603*var(--u))");
}

TEST(ReadingOrder, TopToBottomThenLeftToRightWithinARow) {
    EXPECT_EQ(Names(ChildrenInReadingOrder("ageFrame")),
              (std::vector<std::string>{"Label1", "ageCombo", "ageCommand"}));
    // Only direct children are listed: statusLabel lies in Frame1 and so is missing here.
    EXPECT_EQ(Names(ChildrenInReadingOrder("mainFrame")),
              (std::vector<std::string>{"infoLabel", "play", "Frame1"}));
    EXPECT_EQ(Names(ChildrenInReadingOrder(layout::kWindowName)),
              (std::vector<std::string>{"currentYearLabel", "mainFrame", "ageFrame", "korvalLabel",
                                        "authorLabel"}));
}

// The declarations of every rule of `css` (one rule a line) whose selectors
// name the control, joined by ';'.
std::string RulesFor(const std::string& css, std::string_view name) {
    const std::string id = "#" + std::string(name);
    std::string declarations;
    std::istringstream lines(css);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('{');
        // Lines that open a media block end in '{' and those that close one hold no '{', so both
        // are skipped. An empty line is dropped by the first condition, before back() could be
        // called on it. The rules inside a media block are not skipped, which is why callers cut
        // the style down first.
        if (open == std::string::npos || line.back() != '}') {
            continue;
        }
        std::istringstream selectors(line.substr(0, open));
        // Selectors are compared whole and without trimming, so "#play" does not match
        // "#play:hover" or a selector with a blank after its comma.
        for (std::string selector; std::getline(selectors, selector, ',');) {
            if (selector == id) {
                // Drops both braces: "#play{left:7}" has 13 characters with '{' at 5, so 13 - 5 -
                // 2 = 6 characters, "left:7", are taken. The added ';' ends the last declaration
                // as well, so that a search for a value with its ';' finds it wherever it stands.
                declarations += line.substr(open + 1, line.size() - open - 2) + ";";
                // A rule that names the control twice is still taken once.
                break;
            }
        }
    }
    return declarations;
}

// The rules of the layout's style inside `@media <media>{ ... }`, and those
// outside any media block.
std::string MediaBlock(const std::string& css, const std::string& media) {
    const std::string open = "@media " + media + "{\n";
    const std::size_t start = css.find(open);
    // A missing block gives an empty text, which callers can tell from a block with rules.
    if (start == std::string::npos) {
        return {};
    }
    // The block ends at the first line that holds nothing but a brace; the rules inside close on
    // their own lines and do not match. The newline of the last rule is kept by the + 1: from
    // "@media x{\n#a{b:c}\n}\n" comes "#a{b:c}\n".
    const std::size_t end = css.find("\n}\n", start);
    return css.substr(start + open.size(), end + 1 - start - open.size());
}
// Takes the text before the first media block, so an unconditional rule written after one would be
// missed. Without any block the search returns npos and the whole text is kept.
std::string Unconditional(const std::string& css) { return css.substr(0, css.find("@media ")); }

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The layout's rules of both parts of the page's style, in one list: those
// outside any media block, or those of one media block.
std::string LayoutRules(const std::string& media = "") {
    std::string rules;
    for (const Part part : {Part::FirstScreen, Part::Later}) {
        const std::string css = LayoutCss(part);
        // A part without a block for this media adds nothing, so the result is empty only when
        // neither part has rules for it. The desktop and hand tests assert that it is not empty
        // before they look at the controls.
        rules += media.empty() ? Unconditional(css) : MediaBlock(css, media);
    }
    return rules;
}

// What the font step writes for the page, in short: a text's size where its
// face draws it wider than the table's; the page holds it after its own style.
const std::string kFontsCss = "#korvalLabel{font-size:12px}\n";

// Fills the real page template with the first screen's style and the fonts' rule. The later style
// is not in it and has to be checked through StyleSheets.
std::string Page() {
    return IndexHtml(sources::PageTemplate(),
                     StyleSheets(sources::StyleTemplate()).firstScreen + kFontsCss);
}

TEST(Page, EveryControlOnceWithTheTablesFontAndColourInBothLayouts) {
    const std::string html = Page();
    // Rules outside the media blocks hold in both layouts, so a font or colour found here needs no
    // check in each of them.
    const std::string css = LayoutRules();
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        EXPECT_EQ(Count(html, "id=\"" + name + "\""), 1u) << name;
        const std::string rules = RulesFor(css, name);
        EXPECT_TRUE(Contains(rules, "font-family:" + FontFamilies(control.font) + ";"))
            << name << ": " << rules;
        EXPECT_TRUE(Contains(rules, std::string("font-weight:") + (control.font.bold ? "700" : "400")))
            << name << ": " << rules;
        // A control without a colour of its own is passed over; nothing is claimed about what its
        // rules then say.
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
    // Stops here if the block was not found; otherwise every control below would fail for the same
    // single reason.
    ASSERT_FALSE(desktop.empty()) << css;
    EXPECT_TRUE(Contains(RulesFor(desktop, layout::kWindowName),
                         "width:calc(603*var(--u));height:calc(262*var(--u))"));
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        const layout::Rect& r = control.rect;
        // The four declarations are sought as one piece, so their order and adjacency matter. For
        // statusLabel it starts "left:calc(7*var(--u));top:calc(13*var(--u))" and goes on with the
        // width of 562 and the height of 20.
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
    // A coarse pointer alone makes a hand layout, however wide the screen; so does a width of at
    // most 602.98 pixels, just under the window's 603, with any pointer.
    EXPECT_EQ(HandMedia(), "(pointer: coarse), (max-width: 602.98px)");
    // A comma in a media list means "or", so each query has to repeat the width condition. The
    // pointer "none" is listed beside "fine", so a device without a pointer also gets the desktop
    // layout when wide enough.
    EXPECT_EQ(DesktopMedia(),
              "(pointer: fine) and (min-width: 603px), "
              "(pointer: none) and (min-width: 603px)");
    const std::string hand = LayoutRules(HandMedia());
    ASSERT_FALSE(hand.empty());
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        // The comparisons below are of the whole text, not a search: besides the font size, the
        // hand layout may add no other declaration to a control's own rules, and for the year none
        // at all.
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

TEST(Page, LabelsTheGameFillsKeepRoomForTheWidestTextsTheyCanShow) {
    const std::string html = Page();
    for (const std::string name : {"infoLabel", "statusLabel"}) {
        // The label itself starts empty, and after it comes one hidden copy for each widest text.
        // The copies carry aria-hidden so that a screen reader does not read out texts the game
        // has not shown.
        std::string slot = "<div class=\"slot\"><div id=\"" + name + "\" class=\"label\"></div>";
        for (const std::string& text : layout::WidestTexts(layout::Find(name))) {
            // The text goes through ForPage first and is escaped last, so that whatever ForPage
            // returns is safe to compare as HTML text.
            slot += "<div class=\"label room\" aria-hidden=\"true\">" + HtmlEscaped(ForPage(text)) +
                    "</div>";
        }
        EXPECT_TRUE(Contains(html, slot + "</div>\n")) << name;
        // The rooms have the label's font.
        const std::string css = LayoutRules();
        // The selector "#infoLabel~.room" means the copies that follow the label as siblings. If
        // their rules differed from the label's, they would reserve space measured in another
        // font.
        EXPECT_EQ(RulesFor(css, name + "~.room"), RulesFor(css, name)) << name;
        EXPECT_TRUE(Contains(RulesFor(css, name + "~.room"), "font-family:")) << name;
    }
    // Samples of the longest values a text can carry, a seven-zero count and a far year, so the
    // room is not sized for a short one.
    EXPECT_TRUE(Contains(html, "10000000 participants"));
    EXPECT_TRUE(Contains(html, "in the year 2088. Please try again."));
    // The year's label has a fixed size on the banner in both layouts.
    EXPECT_EQ(Count(html, "class=\"label room\""), 3u);
}

TEST(Page, TheTemplateIsFilledWholeAndHoldsEachElementTheGameAddressesOnce) {
    const std::string html = Page();
    // Any brace pair left over would be a placeholder that was not filled.
    EXPECT_FALSE(Contains(html, "{{"));
    EXPECT_FALSE(Contains(html, "}}"));
    // The ids are the constants from the page's header and not copies of their text, so renaming
    // an element in the template alone makes this fail.
    for (const std::string id :
         {page::kEnded, page::kEndedText, page::kNewGame, page::kNews, page::kReminderDialog,
          page::kReminderTitle, page::kReminderText, page::kWinDialog, page::kWinTitle,
          page::kWinText, page::kFatalDialog, page::kFatalTitle, page::kFatalText}) {
        EXPECT_EQ(Count(html, "id=\"" + id + "\""), 1u) << id;
    }
    EXPECT_TRUE(Contains(html, "<div id=\"MainFrm\" class=\"window\">\n<h1 class=\"heading\">"));
}

TEST(Template, FillsEveryNameAndRefusesAStrayOrAMissingValue) {
    const std::map<std::string_view, std::string> values = {{"a", "1"}, {"bee", "<b>"}};
    // A name may stand in the text more than once, and its value goes in as it is: "<b>" is not
    // escaped, so callers must escape what needs it.
    EXPECT_EQ(Fill("x{{a}}y{{bee}}{{a}}", values), "x1y<b>1");
    // A single opening brace is plain text, and so is a closing pair that nothing opened: "{a}}"
    // is copied unchanged.
    EXPECT_EQ(Fill("{{bee}}{a}}{{a}}", values), "<b>{a}}1");
    EXPECT_THROW(Fill("{{a}}{{c}}{{bee}}", values), std::invalid_argument);  // no value c
    EXPECT_THROW(Fill("{{a}}", values), std::invalid_argument);              // bee left out
    EXPECT_THROW(Fill("{{a}}{{bee", values), std::invalid_argument);         // never closed
}

TEST(StyleSheet, TheTablesValuesComeInAndTheCommentsAndBlanksGo) {
    const PageStyle style = StyleSheets(sources::StyleTemplate());
    // Both parts are filled and minified on their own, so each must have its own hand block.
    for (const std::string& css : {style.firstScreen, style.later}) {
        EXPECT_FALSE(Contains(css, "/*"));
        EXPECT_FALSE(Contains(css, "{{"));
        EXPECT_FALSE(Contains(css, "\n\n"));
        // The same query as HandMedia() gives, without the blanks after the colon and the comma.
        EXPECT_TRUE(Contains(css, "\n@media (pointer:coarse),(max-width:602.98px){"));
        EXPECT_TRUE(Contains(css, "min-height:48px"));
    }
    EXPECT_TRUE(Contains(style.firstScreen, ":root{--u:min(1px,100vw / 603);--scale:1;"));
    EXPECT_TRUE(Contains(style.firstScreen, "main{display:block;padding:8px 0}\n"));
    EXPECT_TRUE(Contains(style.later, ".boxTitle{font-size:16px;padding:10px 12px}"));
    // Blanks go around '>', ',' and the braces and after ':', and the last ';' of a rule is
    // dropped. The blank before a colon stays, because "d :hover" means a hovered descendant of d
    // while "d:hover" means d itself. Quoted text is copied untouched, even with a brace in it,
    // and each rule ends up on one line.
    EXPECT_EQ(Minified("a  >  b , c { b :  c d ;  e: f; }  /* gone */\n/* a whole\n line */\n  \n  "
                       "d :hover{ g: \"x ,  y\" 'z  {' }"),
              "a>b,c{b :c d;e:f}\nd :hover{g:\"x ,  y\" 'z  {'}\n");
    // A comment or a string that never closes throws, since there would be no telling where the
    // rules go on.
    EXPECT_THROW(Minified("a {} /* open"), std::invalid_argument);
    EXPECT_THROW(Minified("a { content: \"open }"), std::invalid_argument);
}

TEST(Page, TheFirstScreenWaitsForNoFileAndHasTheRulesOfWhatItShows) {
    const std::string html = Page();
    const PageStyle style = StyleSheets(sources::StyleTemplate());
    // The page holds the first screen's style and the fonts' rules, and asks
    // for no style sheet and no script: its own inline script fetches the
    // rest once the first paint is shown.
    EXPECT_TRUE(Contains(html, "<style>\n" + Minified(style.firstScreen + kFontsCss) + "</style>"));
    EXPECT_FALSE(Contains(html, "<link rel=\"stylesheet\""));
    EXPECT_FALSE(Contains(html, "<script type=\"module\""));
    EXPECT_FALSE(Contains(html, "<script src="));
    // The variables are defined in the first part only.
    EXPECT_EQ(style.later.find(":root"), std::string::npos);
    // Each control's rules are in the part of the screen that shows it: the
    // game panel's in the later part only.
    const std::string first = LayoutCss(Part::FirstScreen);
    const std::string later = LayoutCss(Part::Later);
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        bool inGamePanel = false;
        // Climbs from the control through its containers up to the window: for statusLabel that is
        // Frame1, then mainFrame, then the window. It starts at the control itself, so mainFrame
        // counts as part of the game panel. The walk ends only if each chain of containers reaches
        // the window.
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
        // Looks from the start of the page to the end of its first style element, which is all
        // that can name a font before the body.
        EXPECT_FALSE(Contains(html.substr(0, html.find("</style>")), std::string(family)))
            << family;
        EXPECT_TRUE(Contains(style.later, std::string(family))) << family;
    }
    EXPECT_TRUE(Contains(style.firstScreen,
                         "body{margin:0;font-family:Arial,\"Liberation Sans\",sans-serif}\n"));
    // The later style puts the web font in front of the same fallback, so the body's text changes
    // font when that style arrives.
    EXPECT_TRUE(Contains(style.later, "body{font-family:\"Quindor Dialog\",Arial,"));
    EXPECT_TRUE(Contains(MediaBlock(first, DesktopMedia()), "#MainFrm{width:"));
    EXPECT_TRUE(Contains(style.later, ".box{"));
    EXPECT_FALSE(Contains(style.firstScreen, ".box{"));
    // The template must part its rules, once.
    EXPECT_THROW(StyleSheets("a{}"), std::invalid_argument);
    // With the marker missing or standing twice there is no single place to cut, so both cases
    // throw.
    EXPECT_THROW(StyleSheets(std::string(kLaterRules) + std::string(kLaterRules)),
                 std::invalid_argument);
}

TEST(Page, OnALargerDesktopTheWindowIsDrawnLargerInStepsNeverAbove2) {
    const std::vector<DesktopScale> scales = DesktopScales();
    ASSERT_EQ(scales.size(), 4u);
    // At 1.25 the window is 753.75 by 327.5 pixels. The least width is twice that, 1507.5, rounded
    // up to 1508; the least height adds 16 pixels of margins, 343.5, rounded up to 344.
    EXPECT_EQ(scales.front(), (DesktopScale{1.25, 1508, 344}));
    // At 2 the same sums come out whole: 2 * 2 * 603 = 2412 and 2 * 262 + 16 = 540.
    EXPECT_EQ(scales.back(), (DesktopScale{2, 2412, 540}));
    // Desktop screens less a browser's chrome: the smallest at 1x, a common
    // monitor larger, with its smallest text (8 pt) at 16 px or more.
    EXPECT_EQ(DesktopFactor(1024, 500), 1);
    // Below the first step's least width of 1508, so the factor stays 1 although the height would
    // do.
    EXPECT_EQ(DesktopFactor(1366, 657), 1);
    // 8 points are 10.67 pixels, so reaching 16 takes a factor of at least 1.5.
    EXPECT_GE(DesktopFactor(1920, 900) * PointsToPixels(layout::kSmallestPointSize), 16);
    EXPECT_EQ(DesktopFactor(2560, 1300), 2);
    // At every size from the window's own up, the window at its factor fits
    // the screen with the page's margins, and a larger screen never takes a
    // smaller factor.
    const layout::Size window = layout::kClientSize;
    for (int width = window.width; width <= 4000; width += 7) {
        // Starts at the window's height plus both margins, the least height at which even factor 1
        // fits; any lower and the fit asserted below could not hold.
        for (int height = window.height + 2 * kPageMargin; height <= 2200; height += 11) {
            const double factor = DesktopFactor(width, height);
            ASSERT_GE(factor, 1);
            ASSERT_LE(factor, 2);
            ASSERT_LE(factor * window.width, width) << width << " x " << height;
            ASSERT_LE(factor * window.height + 2 * kPageMargin, height) << width << " x " << height;
            // The offsets 7 and 11 are the loops' own steps, so each size is compared with its
            // diagonal neighbour on the grid. ASSERT ends the test at the first bad size instead
            // of reporting thousands.
            ASSERT_GE(DesktopFactor(width + 7, height + 11), factor) << width << " x " << height;
        }
    }
    // Each step is a factor of its own from its least viewport up; on a
    // desktop the window pixel is the factor's, and for a hand the factor is 1.
    const std::string css = LayoutCss(Part::FirstScreen);
    for (const DesktopScale& scale : scales) {
        // The block must hold this one rule and nothing else; a step changes the variable, and the
        // lengths follow from it.
        EXPECT_EQ(MediaBlock(css, ScaleMedia(scale)),
                  ":root{--scale:" + Number(scale.factor) + "}\n")
            << scale.factor;
        // The least sizes belong to the step itself. One pixel less in either direction must give
        // a smaller factor, even with the other side at an ample 4000.
        EXPECT_EQ(DesktopFactor(scale.minWidth, scale.minHeight), scale.factor);
        EXPECT_LT(DesktopFactor(scale.minWidth - 1, 4000), scale.factor);
        EXPECT_LT(DesktopFactor(4000, scale.minHeight - 1), scale.factor);
    }
    // The brace after the query picks the plain desktop block. Should that block be missing, find
    // would return npos and this check would pass, but the next line then fails.
    EXPECT_LT(css.find(ScaleMedia(scales.back())), css.find(DesktopMedia() + "{"));
    EXPECT_TRUE(Contains(MediaBlock(css, DesktopMedia()), "\n:root{--u:calc(var(--scale)*1px)}\n"));
    EXPECT_TRUE(Contains(MediaBlock(css, HandMedia()), "\n:root{--scale:1}\n"));
    // Both conditions of the step are repeated in each query, because the queries of a list stand
    // each for itself.
    EXPECT_EQ(DesktopMedia(scales.front()),
              "(pointer: fine) and (min-width: 1508px) and (min-height: 344px), "
              "(pointer: none) and (min-width: 1508px) and (min-height: 344px)");
    // From the first step up the window takes the @2x banner at any device resolution.
    const std::string style = StyleSheets(sources::StyleTemplate()).firstScreen;
    // The plain url comes first for browsers that do not know image-set; the others take the
    // second declaration, which overrides it and offers WebP before JPEG.
    EXPECT_TRUE(Contains(style,
                         "@media (pointer:fine) and (min-width:1508px) and (min-height:344px),"
                         "(pointer:none) and (min-width:1508px) and (min-height:344px){.window{"
                         "background-image:url(banner@2x.jpg);background-image:image-set("
                         "url(banner@2x.webp) type(\"image/webp\"),url(banner@2x.jpg) "
                         "type(\"image/jpeg\"))}\n"));
}

// A device as a media query sees it.
struct Device {
    std::string pointer;  // "fine", "coarse" or "none"
    // Width and height are the viewport's, in CSS pixels, and may be fractions.
    double width = 0;
    double height = 0;
    // Device pixels to one CSS pixel, compared with max-resolution.
    double pixelRatio = 1;
};

// Whether `device` matches a media query list of the forms the page writes:
// queries parted by ", ", each "(feature: value)"s joined by " and ",
// perhaps after "not all and " (which then negates the one feature).
bool Matches(const std::string& list, const Device& device) {
    // Splits one feature at its colon and drops the brackets: "(min-width: 603px)" has 18
    // characters with the colon at 10, so the name is 9 characters from 1, "min-width", and the
    // value 5 characters from 12, "603px".
    const auto feature = [&device](const std::string& text) {
        const std::size_t colon = text.find(": ");
        const std::string name = text.substr(1, colon - 1);
        const std::string value = text.substr(colon + 2, text.size() - colon - 3);
        if (name == "pointer") {
            return value == device.pointer;
        }
        // Reads the leading number and stops at the unit, which is not checked. The pointer has to
        // be handled before this, since stod throws on a word.
        const double number = std::stod(value);
        if (name == "min-width") return device.width >= number;
        if (name == "max-width") return device.width <= number;
        if (name == "min-height") return device.height >= number;
        if (name == "max-height") return device.height <= number;
        if (name == "max-resolution") return device.pixelRatio <= number;
        // Throwing keeps a feature this helper cannot judge from passing as a plain mismatch.
        throw std::invalid_argument("a feature the test does not know: " + text);
    };
    std::size_t start = 0;
    // After the last query, start is set two past the end and the loop stops. An empty list runs
    // once with an empty query and matches, as an empty media list does in CSS.
    while (start <= list.size()) {
        std::size_t end = list.find(", ", start);
        end = end == std::string::npos ? list.size() : end;
        std::string query = list.substr(start, end - start);
        bool negated = false;
        if (query.rfind("not all and ", 0) == 0) {
            negated = true;
            // 12 is the length of "not all and ", so the features alone remain.
            query.erase(0, 12);
        }
        bool all = true;
        for (std::size_t at = 0; at < query.size();) {
            std::size_t next = query.find(" and ", at);
            next = next == std::string::npos ? query.size() : next;
            // Once one feature fails, the rest are not evaluated, so an unknown one behind it
            // would not throw.
            all = all && feature(query.substr(at, next - at));
            at = next == query.size() ? next : next + 5;
        }
        // A plain query matches if all its features hold, a negated one if they do not; one match
        // is enough for the list.
        if (all != negated) {
            return true;
        }
        start = end + 2;
    }
    return false;
}

TEST(Page, TheBannerIsAskedForAtOnceAndItIsTheOneTheStyleTakes) {
    const std::string html = Page();
    EXPECT_TRUE(Contains(html, "<link rel=\"preload\" as=\"image\" type=\"image/webp\" "
                               "href=\"banner.webp\" media=\"" + PlainBannerMedia() + "\">"));
    EXPECT_TRUE(Contains(html, "<link rel=\"preload\" as=\"image\" type=\"image/webp\" "
                               "href=\"banner@2x.webp\" media=\"" + SharpBannerMedia() + "\">"));
    // The preload has to stand before the inline style, so the browser meets the request for the
    // picture first.
    EXPECT_LT(html.find("rel=\"preload\""), html.find("<style>"));
    // The style takes the @2x banner on a device of more than one pixel to the
    // CSS pixel, and on a desktop drawn larger; the 1x one elsewhere.
    const DesktopScale first = DesktopScales().front();
    const double least = first.minWidth;
    const double lowest = first.minHeight;
    // The cases lie around the edge of the first step, 1508 by 344: exactly on it, and half a
    // pixel short in width and in height. The others vary the pixel ratio and the pointer; a
    // coarse one at 1920 by 1080 stays with the plain banner, because the hand layout is not
    // enlarged.
    const std::vector<Device> devices = {
        {"fine", 1024, 600, 1},
        {"fine", 1920, 1080, 1},
        {"fine", least, lowest, 1},
        {"fine", least - 0.5, lowest, 1},
        {"fine", least, lowest - 0.5, 1},
        {"none", least, lowest, 1},
        {"fine", 1280, 720, 1.25},
        {"fine", 800, 400, 2},
        {"coarse", 360, 640, 3},
        {"coarse", 1920, 1080, 1},
        {"coarse", 1024, 768, 1},
        {"coarse", 390, 844, 2},
    };
    for (const Device& device : devices) {
        // Works out the expected banner from the device and DesktopFactor, without reading the
        // queries, so that a mistake in their text shows up.
        const bool sharp = device.pixelRatio > 1 ||
                           (device.pointer != "coarse" && DesktopFactor(device.width, device.height) > 1);
        const std::string what = device.pointer + " " + Number(device.width) + " x " +
                                 Number(device.height) + " at " + Number(device.pixelRatio);
        // Both lists are checked for each device: exactly one may match, or the page would fetch
        // two banners or preload none.
        EXPECT_EQ(Matches(SharpBannerMedia(), device), sharp) << what;
        EXPECT_EQ(Matches(PlainBannerMedia(), device), !sharp) << what;
    }
}

TEST(Page, TitleAgeListLinksAndPanelsAsTheWindowStarts) {
    const std::string html = Page();
    EXPECT_NE(html.find("<title>Quindor (feel your real chance to win)</title>"),
              std::string::npos);
    // The ages run from 18 to 100, and 100 - 18 + 1 = 83.
    EXPECT_EQ(Count(html, "<option>"), 83u);
    EXPECT_NE(html.find("<option>18</option><option>19</option>"), std::string::npos);
    EXPECT_NE(html.find("<option>100</option></select>"), std::string::npos);
    // A select without a selected option would show its first one, so the page's script sets the
    // index to -1 and the list starts with no age chosen.
    EXPECT_EQ(html.find(" selected"), std::string::npos);
    EXPECT_NE(html.find("selectedIndex=-1"), std::string::npos);
    EXPECT_NE(html.find("<label id=\"Label1\" class=\"label\" for=\"ageCombo\">"),
              std::string::npos);
    // The game gives the list the focus once the page has loaded.
    EXPECT_NE(html.find("<select id=\"ageCombo\" autocomplete"), std::string::npos);
    // One for each of the three boxes, on its default button. The age list has none.
    EXPECT_EQ(Count(html, " autofocus"), 3u);
    // The game starts with the choice of age: the lottery's panel is hidden, while the age panel
    // checked next is not.
    EXPECT_NE(html.find("id=\"mainFrame\" class=\"frame\" role=\"group\" aria-label=\"Your "
                        "lottery\" hidden>"),
              std::string::npos);
    EXPECT_EQ(html.find("id=\"ageFrame\" class=\"frame\" role=\"group\" aria-label=\"Choose your "
                        "age\" hidden"),
              std::string::npos);
    // The link opens in a new tab, and noopener keeps the opened page from getting a handle on
    // this one.
    EXPECT_NE(html.find("<a id=\"korvalLabel\" class=\"link\" href=\"http://www.korval.example/\" "
                        "target=\"_blank\" rel=\"noopener\">KORVAL</a>"),
              std::string::npos);
    EXPECT_NE(html.find("<a id=\"authorLabel\" class=\"link\" "
                        "href=\"mailto:author@korval.example\">Author</a>"),
              std::string::npos);
    EXPECT_NE(html.find("<button id=\"play\" type=\"button\">"
                        "Please pay virtual $64 and participate in the USA Green Card lottery. "
                        "Good Luck :)</button>"),
              std::string::npos);
    // A page may show only one main element, so the end-of-game text must not bring a second.
    EXPECT_EQ(Count(html, "<main>"), 1u);
    // One level-one heading on the banner, and one for the page once the
    // window has gone at the end of a game: never both shown.
    EXPECT_EQ(Count(html, "<h1 "), 2u);
    EXPECT_NE(html.find("class=\"ended\" hidden><h1 id=\"endedText\">The game has ended.</h1>"),
              std::string::npos);
}

TEST(Page, BoxesAreNamedByTheirTitlesWithTheDefaultButtonFirst) {
    const std::string html = Page();
    for (const std::string box : {"reminderDialog", "winDialog", "fatalDialog"}) {
        // The ids of a box's title and text are the box's own id with "Title" and "Text" added;
        // the aria attributes work only while these ids agree with the h2 and p checked below.
        EXPECT_NE(
            html.find(Concatenated({"<dialog id=\"", box, "\" class=\"box\" aria-labelledby=\"",
                                    box, "Title\" aria-describedby=\"", box, "Text\">"})),
            std::string::npos)
            << box;
        EXPECT_NE(html.find("<h2 id=\"" + box + "Title\""), std::string::npos) << box;
        EXPECT_NE(html.find("<p id=\"" + box + "Text\""), std::string::npos) << box;
    }
    EXPECT_NE(html.find(">Important</h2>"), std::string::npos);
    EXPECT_NE(html.find(">Congratulations!</h2>"), std::string::npos);
    // The default button, which has the focus, is described by the box's title and text.
    for (const std::string box : {"reminderDialog", "fatalDialog"}) {
        EXPECT_NE(html.find(Concatenated({"<button value=\"ok\" autofocus aria-describedby=\"", box,
                                          "Title ", box, "Text\">OK</button></div>"})),
                  std::string::npos)
            << box;
    }
    // Yes comes first and has the focus. Each button's value is what the dialog returns when it
    // closes, so the game can tell the answers apart by it.
    EXPECT_NE(html.find("<button value=\"yes\" autofocus aria-describedby=\"winDialogTitle "
                        "winDialogText\">Yes</button><button value=\"no\">No"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"ended\" class=\"ended\" hidden>"), std::string::npos);
    // The live region stands in the page from the start, empty, because screen readers announce
    // changes to a region they already know.
    EXPECT_NE(html.find("<div id=\"news\" class=\"hidden\" aria-live=\"polite\"></div>"),
              std::string::npos);
}

TEST(LayoutJson, EveryControlWithItsTableValues) {
    const std::string json = LayoutJson();
    // Searching backwards from 0 compares the beginning only, so what follows the banner is free
    // to change without touching this check.
    EXPECT_EQ(json.rfind(
                  "{\"window\": {\"name\": \"MainFrm\", \"width\": 603, \"height\": 262, "
                  "\"caption\": \"Quindor (feel your real chance to win)\", \"colour\": [240, 240, "
                  "240]},\n \"banner\": "
                  "{\"width\": 720, \"height\": 85},",
                  0),
              0u);
    // An empty text, a missing colour and an empty address are still written, as "" and null, so
    // each control has the same set of keys.
    EXPECT_NE(json.find("{\"name\": \"statusLabel\", \"kind\": \"Label\", \"container\": "
                        "\"Frame1\", \"rect\": {\"left\": 7, \"top\": 13, \"width\": 562, "
                        "\"height\": 20}, \"text\": \"\", \"font\": {\"face\": \"Verdana\", "
                        "\"pointSize\": 9, \"bold\": false}, \"textColour\": null, \"align\": "
                        "\"Centre\", \"address\": \"\", \"takesFocus\": false}"),
              std::string::npos);
    EXPECT_NE(json.find("\"font\": {\"face\": \"Times New Roman\", \"pointSize\": 23.25, "
                        "\"bold\": false}, \"textColour\": [255, 255, 255]"),
              std::string::npos);
    // The brace before the key ties the count to objects that begin with their name: the controls
    // and the window.
    EXPECT_EQ(Count(json, "{\"name\": "), layout::kControls.size() + 1);
}

TEST(Fonts, EachFaceHoldsEveryCharacterItsControlsShow) {
    const std::string json = FontsJson();
    // The text starts 9 characters after the key's first quote, the length of the key with its
    // colon, blank and opening quote. For a source that is not there, the result is meaningless,
    // not an error.
    const auto faceText = [&json](const std::string& source) {
        const std::size_t face = json.find("\"source\": \"" + source + "\"");
        const std::size_t start = json.find("\"text\": \"", face) + 9;
        return json.substr(start, json.find("\"}", start) - start);
    };
    const std::string sans = faceText("sans");
    // Digits, signs and letters of texts the game puts together while it runs are needed as well,
    // not only those of the table's captions.
    for (const char c : std::string("0123456789$.:Please select your age Unfortunately")) {
        EXPECT_NE(sans.find(c), std::string::npos) << c;
    }
    // An exact comparison: a letter too many makes the font file larger, and one too few would be
    // drawn in a fallback font.
    EXPECT_EQ(faceText("sans-bold"), "AKLORVhortu");
    EXPECT_EQ(faceText("serif"), "0123456789");
    // Printable ASCII runs from 0x20 to 0x7e, which is 95 characters; the escapes of the quote and
    // the backslash add one each, making 97.
    EXPECT_EQ(faceText("dialog").size(), 95u + 2u);  // printable ASCII, '"' and '\' escaped
    EXPECT_NE(json.find("{\"id\": \"play\", \"source\": \"dialog\", \"pixelSize\": "
                        "10.666666666666666, \"room\": 403, \"lines\": "),
              std::string::npos);
    EXPECT_NE(json.find("\"smallestPixelSize\": 10.666666666666666"), std::string::npos);
    // Fitted sizes are the desktop's: laid out for a hand, texts wrap.
    EXPECT_NE(json.find("\"desktopMedia\": \"" + DesktopMedia() + "\""), std::string::npos);
}

TEST(Manifest, NamesTheGameAndOffersMaskableIconsAndScreenshotsOfTheirTrueSizes) {
    const PictureSize narrow{720, 1280};
    const PictureSize wide{1280, 720};
    // Given in the order the manifest expects, narrow before wide; the sizes carry no label of
    // their own.
    const std::vector<PictureSize> sizes = {narrow, wide};
    const std::string manifest = Manifest(sizes);
    EXPECT_NE(manifest.find("\"name\": \"Quindor (feel your real chance to win)\""),
              std::string::npos);
    // The same number names the file and states its size, so both places are checked in one
    // fragment.
    for (const std::string size : {"192", "512"}) {
        EXPECT_NE(manifest.find(Concatenated(
                      {"{\"src\": \"icons/flag-maskable-", size, ".png\", \"sizes\": \"", size, "x",
                       size, "\", \"type\": \"image/png\", \"purpose\": \"maskable\"}"})),
                  std::string::npos)
            << size;
    }
    EXPECT_NE(manifest.find("{\"src\": \"screenshots/web-narrow.png\", \"sizes\": \"720x1280\", "
                            "\"type\": \"image/png\", \"form_factor\": \"narrow\", \"label\": "),
              std::string::npos);
    EXPECT_NE(manifest.find("{\"src\": \"screenshots/web-wide.png\", \"sizes\": \"1280x720\", "
                            "\"type\": \"image/png\", \"form_factor\": \"wide\", \"label\": "),
              std::string::npos);
    EXPECT_NE(manifest.find("\"start_url\": \"./\""), std::string::npos);
    // A list with only the narrow picture is refused as a whole; no manifest with half its
    // screenshots is written.
    EXPECT_THROW(Manifest(std::vector<PictureSize>{narrow}), std::invalid_argument);
}

TEST(PngSize, ReadsTheHeaderOfAPngAndNothingElse) {
    const std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Puts the eight bytes of width and height behind the header and adds two more bytes of the
    // chunk, so the result is a beginning of a PNG and not a whole picture.
    const auto png = [&header](std::string_view size) {
        return header + std::string(size) + "\x08\x06";
    };
    // 0x02d0 is 720 and 0x0500 is 1280, written with the highest byte first; read the other way
    // round, the numbers would be enormous.
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\x02\xd0\0\0\x05\0", 8))),
              (PictureSize{720, 1280}));
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\0\x01\0\0\0\x01", 8))), (PictureSize{1, 1}));
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\0\0\0\0\0\x01", 8))), std::nullopt);    // no width
    // With the top bit set the width would be 2147483649 - 1 = 2147483648, one more than the
    // largest a PNG may have.
    EXPECT_EQ(PngSize(png(std::string_view("\x80\0\0\0\0\0\0\x01", 8))), std::nullopt);  // absurd
    // These 16 bytes are a valid beginning but end just where the width would start.
    EXPECT_EQ(PngSize(header), std::nullopt);  // cut short
    EXPECT_EQ(PngSize("\xff\xd8\xff\xe0 a JPEG is no PNG at all....."), std::nullopt);
}

}  // namespace
}  // namespace quindor::web::site
