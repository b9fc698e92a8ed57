// The text formats the site's files share.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "JsonWriter.h"
#include "TextFormats.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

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

TEST(Colours, AsCssAndAManifestWriteThem) {
    EXPECT_EQ(Rgb({240, 240, 240}), "rgb(240,240,240)");
    EXPECT_EQ(Rgb({1, 171, 16}), "rgb(1,171,16)");
    EXPECT_EQ(HexColour({240, 240, 240}), "#f0f0f0");
    EXPECT_EQ(HexColour({0, 0, 255}), "#0000ff");
    EXPECT_EQ(HexColour({1, 171, 16}), "#01ab10");
}

TEST(Template, FillsEveryNameAndRefusesAStrayOrAMissingValue) {
    const std::map<std::string_view, std::string> values = {{"a", "1"}, {"bee", "<b>"}};
    EXPECT_EQ(Fill("x{{a}}y{{bee}}{{a}}", values), "x1y<b>1");
    EXPECT_EQ(Fill("{{bee}}{a}}{{a}}", values), "<b>{a}}1");
    EXPECT_THROW(Fill("{{a}}{{c}}{{bee}}", values), std::invalid_argument);  // no value c
    EXPECT_THROW(Fill("{{a}}", values), std::invalid_argument);              // bee left out
    EXPECT_THROW(Fill("{{a}}{{bee", values), std::invalid_argument);         // never closed
}

}  // namespace
}  // namespace quindor::web::site
