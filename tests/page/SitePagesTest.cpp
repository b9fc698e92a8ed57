// The page's static files as the generator writes them from the layout table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SitePages.h"
#include "WindowLayout.h"
#include "WindowTexts.h"

namespace quindor::web::site {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::vector<std::string> Names(const std::vector<const layout::Control*>& controls) {
    std::vector<std::string> names;
    for (const layout::Control* control : controls) {
        names.emplace_back(control->name);
    }
    return names;
}

TEST(Escaping, HtmlAndJsonEscapeWhatWouldEndTheirText) {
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
    EXPECT_EQ(Number(381), "381");
    EXPECT_EQ(Number(9.75), "9.75");
    EXPECT_EQ(Number(PointsToPixels(9)), "12");
    EXPECT_EQ(Number(PointsToPixels(23.25)), "31");
    EXPECT_EQ(Number(PointsToPixels(9.75)), "13");
    EXPECT_EQ(WindowLength(603), "calc(603*var(--u))");
}

TEST(ReadingOrder, TopToBottomThenLeftToRightWithinARow) {
    EXPECT_EQ(Names(ChildrenInReadingOrder("ageFrame")),
              (std::vector<std::string>{"Label1", "ageCombo", "ageCommand"}));
    EXPECT_EQ(Names(ChildrenInReadingOrder("mainFrame")),
              (std::vector<std::string>{"infoLabel", "play", "Frame1"}));
    EXPECT_EQ(Names(ChildrenInReadingOrder(layout::kWindowName)),
              (std::vector<std::string>{"currentYearLabel", "mainFrame", "ageFrame", "korvalLabel",
                                        "authorLabel"}));
}

TEST(Page, EveryControlOnceWithItsRectangleFontAndColour) {
    const std::string html = IndexHtml();
    for (const layout::Control& control : layout::kControls) {
        const std::string name(control.name);
        EXPECT_EQ(Count(html, "id=\"" + name + "\""), 1u) << name;
        const layout::Rect& r = control.rect;
        const std::string rule = "#" + name + "{left:" + WindowLength(r.left) +
                                 ";top:" + WindowLength(r.top) + ";width:" + WindowLength(r.width) +
                                 ";height:" + WindowLength(r.height) + ";font-family:" +
                                 FontFamilies(control.font) + ";font-size:" +
                                 WindowLength(PointsToPixels(control.font.pointSize));
        EXPECT_NE(html.find(rule), std::string::npos) << rule;
        if (control.textColour == layout::kLinkColour) {
            EXPECT_NE(html.find("#" + name + "{", html.find(rule)), std::string::npos);
            EXPECT_NE(html.find(rule + ";font-weight:700;color:rgb(0,0,255)"), std::string::npos)
                << name;
        }
    }
    EXPECT_NE(html.find("#MainFrm{width:calc(603*var(--u));height:calc(262*var(--u))"),
              std::string::npos);
}

TEST(Page, TitleAgeListLinksAndPanelsAsTheWindowStarts) {
    const std::string html = IndexHtml();
    EXPECT_NE(html.find("<title>Quindor (feel your real chance to win)</title>"),
              std::string::npos);
    EXPECT_EQ(Count(html, "<option>"), 83u);
    EXPECT_NE(html.find("<option>18</option><option>19</option>"), std::string::npos);
    EXPECT_NE(html.find("<option>100</option></select>"), std::string::npos);
    EXPECT_EQ(html.find(" selected"), std::string::npos);
    EXPECT_NE(html.find("selectedIndex=-1"), std::string::npos);
    EXPECT_NE(html.find("<label id=\"Label1\" class=\"label\" for=\"ageCombo\">"),
              std::string::npos);
    EXPECT_NE(html.find("<select id=\"ageCombo\" autofocus"), std::string::npos);
    EXPECT_NE(html.find("id=\"mainFrame\" class=\"frame\" role=\"group\" aria-label=\"Your "
                        "lottery\" hidden>"),
              std::string::npos);
    EXPECT_EQ(html.find("id=\"ageFrame\" class=\"frame\" role=\"group\" aria-label=\"Choose your "
                        "age\" hidden"),
              std::string::npos);
    EXPECT_NE(html.find("<a id=\"korvalLabel\" class=\"link\" href=\"http://www.korval.example/\" "
                        "target=\"_blank\" rel=\"noopener\">KORVAL</a>"),
              std::string::npos);
    EXPECT_NE(html.find("<a id=\"authorLabel\" class=\"link\" "
                        "href=\"mailto:author@korval.example\">Author</a>"),
              std::string::npos);
    EXPECT_NE(html.find("<button id=\"play\" type=\"button\" aria-describedby=\"statusLabel\">"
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
    const std::string html = IndexHtml();
    for (const std::string box : {"reminderDialog", "winDialog", "fatalDialog"}) {
        EXPECT_NE(html.find("<dialog id=\"" + box + "\" class=\"box\" aria-labelledby=\"" + box +
                            "Title\" aria-describedby=\"" + box + "Text\">"),
                  std::string::npos)
            << box;
        EXPECT_NE(html.find("<h2 id=\"" + box + "Title\""), std::string::npos) << box;
        EXPECT_NE(html.find("<p id=\"" + box + "Text\""), std::string::npos) << box;
    }
    EXPECT_NE(html.find(">Important</h2>"), std::string::npos);
    EXPECT_NE(html.find(">Congratulations!</h2>"), std::string::npos);
    EXPECT_NE(html.find("<button value=\"ok\" autofocus>OK</button></div>"), std::string::npos);
    EXPECT_NE(html.find("<button value=\"yes\" autofocus>Yes</button><button value=\"no\">No"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"ended\" class=\"ended\" hidden>"), std::string::npos);
    EXPECT_NE(html.find("<div id=\"news\" class=\"hidden\" aria-live=\"polite\"></div>"),
              std::string::npos);
}

TEST(LayoutJson, EveryControlWithItsTableValues) {
    const std::string json = LayoutJson();
    EXPECT_EQ(json.rfind("{\"window\": {\"name\": \"MainFrm\", \"width\": 603, \"height\": 262, "
                         "\"caption\": \"Quindor (feel your real chance to win)\"},\n \"banner\": "
                         "{\"width\": 720, \"height\": 85},",
                         0),
              0u);
    EXPECT_NE(json.find("{\"name\": \"statusLabel\", \"kind\": \"Label\", \"container\": "
                        "\"Frame1\", \"rect\": {\"left\": 7, \"top\": 13, \"width\": 562, "
                        "\"height\": 20}, \"text\": \"\", \"font\": {\"face\": \"Verdana\", "
                        "\"pointSize\": 9, \"bold\": false}, \"textColour\": null, \"align\": "
                        "\"Centre\", \"address\": \"\", \"takesFocus\": false}"),
              std::string::npos);
    EXPECT_NE(json.find("\"font\": {\"face\": \"Times New Roman\", \"pointSize\": 23.25, "
                        "\"bold\": false}, \"textColour\": [255, 255, 255]"),
              std::string::npos);
    EXPECT_EQ(Count(json, "{\"name\": "), layout::kControls.size() + 1);
}

TEST(Fonts, EachFaceHoldsEveryCharacterItsControlsShow) {
    const std::string json = FontsJson();
    const auto faceText = [&json](const std::string& source) {
        const std::size_t face = json.find("\"source\": \"" + source + "\"");
        const std::size_t start = json.find("\"text\": \"", face) + 9;
        return json.substr(start, json.find("\"}", start) - start);
    };
    const std::string sans = faceText("sans");
    for (const char c : std::string("0123456789$.:Please select your age Unfortunately")) {
        EXPECT_NE(sans.find(c), std::string::npos) << c;
    }
    EXPECT_EQ(faceText("sans-bold"), "AKLORVhortu");
    EXPECT_EQ(faceText("serif"), "0123456789");
    EXPECT_EQ(faceText("dialog").size(), 95u + 2u);  // printable ASCII, '"' and '\' escaped
    EXPECT_NE(json.find("{\"id\": \"play\", \"source\": \"dialog\", \"pixelSize\": "
                        "10.666666666666666, \"room\": 403, \"lines\": "),
              std::string::npos);
    EXPECT_NE(json.find("\"smallestPixelSize\": 10.666666666666666"), std::string::npos);
}

TEST(Manifest, NamesTheGameAndOffersMaskableIconsOf192And512) {
    const std::string manifest = Manifest();
    EXPECT_NE(manifest.find("\"name\": \"Quindor (feel your real chance to win)\""),
              std::string::npos);
    for (const std::string size : {"192", "512"}) {
        EXPECT_NE(manifest.find("{\"src\": \"icons/flag-maskable-" + size + ".png\", \"sizes\": \"" +
                                size + "x" + size +
                                "\", \"type\": \"image/png\", \"purpose\": \"maskable\"}"),
                  std::string::npos)
            << size;
    }
    EXPECT_NE(manifest.find("\"start_url\": \"./\""), std::string::npos);
}

}  // namespace
}  // namespace quindor::web::site
