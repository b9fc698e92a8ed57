// The page itself, as the generator writes it from the layout table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageHtml.h"
#include "PageIds.h"
#include "PageReading.h"
#include "PageText.h"
#include "TextFormats.h"
#include "WebPage.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

// Reduces controls to their names, so an expected order can be written as a plain list and a
// failure prints names instead of addresses. Each pointer is dereferenced, so the list must hold
// no null.
std::vector<std::string> Names(const std::vector<const layout::Control*>& controls) {
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const layout::Control* control : controls) {
        names.emplace_back(control->name);
    }
    return names;
}

// Whole lists are compared, so a missing or an extra control fails as much as a wrong order.
// Children are direct ones only: the window's list has mainFrame but not its play button, which
// appears when mainFrame itself is asked for.
TEST(ReadingOrder, TopToBottomThenLeftToRightWithinARow) {
    EXPECT_EQ(Names(ChildrenInReadingOrder("ageFrame")),
              (std::vector<std::string>{"Label1", "ageCombo", "ageCommand"}));
    EXPECT_EQ(Names(ChildrenInReadingOrder("mainFrame")),
              (std::vector<std::string>{"infoLabel", "play", "Frame1"}));
    EXPECT_EQ(Names(ChildrenInReadingOrder(layout::kWindowName)),
              (std::vector<std::string>{"currentYearLabel", "mainFrame", "ageFrame", "korvalLabel",
                                        "authorLabel"}));
}

TEST(Page, LabelsTheGameFillsKeepRoomForTheWidestTextsTheyCanShow) {
    const std::string html = Page();
    for (const std::string name : {"infoLabel", "statusLabel"}) {
        // The expected markup is built as one unbroken string: the empty label, then one hidden
        // room for each widest text, in the order WidestTexts gives them. The closing tag added in
        // the check below means that a further room would fail too.
        std::string slot = "<div class=\"slot\"><div id=\"" + name + "\" class=\"label\"></div>";
        for (const std::string& text : layout::WidestTexts(layout::Find(name))) {
            // The text takes the same two steps in this order, ForPage and then HtmlEscaped, so
            // that characters with a meaning in HTML compare in their escaped form.
            slot += "<div class=\"label room\" aria-hidden=\"true\">" + HtmlEscaped(ForPage(text)) +
                    "</div>";
        }
        EXPECT_TRUE(Contains(html, slot + "</div>\n")) << name;
        // The rooms have the label's font.
        const std::string css = LayoutRules();
        // RulesFor wants a whole selector, here "#infoLabel~.room" against "#infoLabel". Two empty
        // results would also be equal, so the next check asks for a font among the declarations.
        EXPECT_EQ(RulesFor(css, name + "~.room"), RulesFor(css, name)) << name;
        EXPECT_TRUE(Contains(RulesFor(css, name + "~.room"), "font-family:")) << name;
    }
    // These texts are written out here, because the loop above takes its expectation from
    // WidestTexts and would follow a change there without failing.
    EXPECT_TRUE(Contains(html, "10000000 participants"));
    EXPECT_TRUE(Contains(html, "in the year 2088. Please try again."));
    // The year's label has a fixed size on the banner in both layouts.
    EXPECT_EQ(Count(html, "class=\"label room\""), 3u);
}

TEST(Page, TheTemplateIsFilledWholeAndHoldsEachElementTheGameAddressesOnce) {
    const std::string html = Page();
    EXPECT_FALSE(Contains(html, "{{"));
    // Scripts may close two blocks at once; the rest of the page has no "}}".
    const std::size_t script = html.find("<script>\n");
    // One assertion covers both searches: if the opening tag is not found, the search for the
    // closing one starts at npos and gives npos too.
    const std::size_t scriptEnd = html.find("</script>", script);
    ASSERT_NE(scriptEnd, std::string::npos);
    // Only the script's own text is cut out. The second piece begins with "</script>", so joining
    // the two cannot make a "}}" that the page does not have.
    EXPECT_FALSE(Contains(html.substr(0, script) + html.substr(scriptEnd), "}}"));
    // The closing quote is part of what is counted, so id="endedText" does not count towards
    // id="ended".
    for (const std::string id :
         {page::kEnded, page::kEndedText, page::kNewGame, page::kNews, page::kReminderDialog,
          page::kReminderTitle, page::kReminderText, page::kWinDialog, page::kWinTitle,
          page::kWinText, page::kFatalDialog, page::kFatalTitle, page::kFatalText}) {
        EXPECT_EQ(Count(html, "id=\"" + id + "\""), 1u) << id;
    }
    EXPECT_TRUE(Contains(html, "<div id=\"MainFrm\" class=\"window\">\n<h1 class=\"heading\">"));
}

TEST(Page, TheTemplateTakesEveryIdFromTheGeneratorAndWritesNoneByHand) {
    const std::string source = sources::PageTemplate();
    const std::string html = Page();
    for (const auto& entry : PageIds()) {
        // Three forms are looked for in the unfilled template: the id attribute, the end of
        // aria-labelledby or aria-describedby, and a call's argument in the script. The generated
        // page must then hold the id once, which shows that the placeholder was filled.
        const std::string& id = entry.second;
        // As an element's id, a box's title or text, or the inline script's.
        for (const std::string& named :
             {"id=\"" + id + "\"", "by=\"" + id + "\"", "(\"" + id + "\")"}) {
            EXPECT_EQ(source.find(named), std::string::npos) << named;
        }
        EXPECT_EQ(Count(html, "id=\"" + id + "\""), 1u) << id;
    }
    // The inline script addresses its elements by the same ids.
    for (const std::string& id : {std::string(layout::names::kAgeList), std::string(page::kEnded),
                                  std::string(page::kNewGame), std::string(page::kFatalDialog)}) {
        EXPECT_TRUE(Contains(html, "getElementById(\"" + id + "\")")) << id;
    }
}

TEST(Page, TitleAgeListLinksAndPanelsAsTheWindowStarts) {
    const std::string html = Page();
    EXPECT_NE(html.find("<title>Quindor (feel your real chance to win)</title>"),
              std::string::npos);
    // Ages 18 to 100, both included: 100 - 18 + 1 = 83 options. The next two checks pin the two
    // ends of the list.
    EXPECT_EQ(Count(html, "<option>"), 83u);
    EXPECT_NE(html.find("<option>18</option><option>19</option>"), std::string::npos);
    EXPECT_NE(html.find("<option>100</option></select>"), std::string::npos);
    // A drop-down list shows its first option when none is marked, so leaving out the attribute is
    // not enough for an empty start. The script has to set the index to -1 as well.
    EXPECT_EQ(html.find(" selected"), std::string::npos);
    EXPECT_NE(html.find("selectedIndex=-1"), std::string::npos);
    EXPECT_NE(html.find("<label id=\"Label1\" class=\"label\" for=\"ageCombo\">"),
              std::string::npos);
    // The game gives the list the focus once the page has loaded.
    EXPECT_NE(html.find("<select id=\"ageCombo\" autocomplete"), std::string::npos);
    // One for the default button of each of the three boxes. The attribute on the age list or on a
    // frame would make it four.
    EXPECT_EQ(Count(html, " autofocus"), 3u);
    EXPECT_NE(html.find("id=\"mainFrame\" class=\"frame\" role=\"group\" aria-label=\"Your "
                        "lottery\" hidden>"),
              std::string::npos);
    // The same attributes as for mainFrame, but here the trailing "hidden" must be absent: the
    // window starts with the choice of age shown and the lottery hidden.
    EXPECT_EQ(html.find("id=\"ageFrame\" class=\"frame\" role=\"group\" aria-label=\"Choose your "
                        "age\" hidden"),
              std::string::npos);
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
    EXPECT_EQ(Count(html, "<main>"), 1u);
    // One level-one heading on the banner, and one for the page once the
    // window has gone at the end of a game: never both shown.
    EXPECT_EQ(Count(html, "<h1 "), 2u);
    EXPECT_NE(html.find("class=\"ended\" hidden><h1 id=\"endedText\">The game has ended.</h1>"),
              std::string::npos);
}

TEST(Page, BoxesAreNamedByTheirTitlesWithTheDefaultButtonFirst) {
    const std::string html = Page();
    // The ids within a box are the box's id with a suffix: winDialog has winDialogTitle and
    // winDialogText. The checks after this one make sure that both exist, since an aria reference
    // to a missing id names nothing.
    for (const std::string box : {"reminderDialog", "winDialog", "fatalDialog"}) {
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
        // The closing div straight after the button shows that no other button follows OK in these
        // two boxes.
        EXPECT_NE(html.find(Concatenated({"<button value=\"ok\" autofocus aria-describedby=\"", box,
                                          "Title ", box, "Text\">OK</button></div>"})),
                  std::string::npos)
            << box;
    }
    // Yes comes first and has the focus, and No follows directly without autofocus, so pressing
    // Enter in the opened box answers yes.
    EXPECT_NE(html.find("<button value=\"yes\" autofocus aria-describedby=\"winDialogTitle "
                        "winDialogText\">Yes</button><button value=\"no\">No"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"ended\" class=\"ended\" hidden>"), std::string::npos);
    // The region is in the page from the start and empty, because screen readers announce changes
    // to a live region they already know.
    EXPECT_NE(html.find("<div id=\"news\" class=\"hidden\" aria-live=\"polite\"></div>"),
              std::string::npos);
}

}  // namespace
}  // namespace quindor::web::site
