// The one JSON writer of the site's files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "JsonWriter.h"
#include "TextCases.h"

namespace quindor::web::site {
namespace {

// Drives JsonWriter through its calls and checks the finished text, the escaping of strings and
// the exceptions for misuse. An object takes a Key before each value, an array takes bare values,
// and End closes whichever was opened last. Text gives the result once a single top-level value is
// complete, with a line break at its end. A call out of place throws std::logic_error, while bytes
// that are not UTF-8 and numbers that are not finite throw std::invalid_argument.
TEST(JsonWriter, TheOuterTwoLevelsTakeALineAMemberAndDeeperOnesStayOnTheirLine) {
    JsonWriter json;
    json.BeginObject();
    json.Key("name").String("Quindor");
    json.Key("size").BeginObject();
    json.Key("width").Number(603);
    json.Key("height").Number(262);
    json.End();
    json.Key("steps").BeginArray();
    json.Number(1.25);
    json.Number(2);
    json.End();
    json.Key("controls").BeginArray();
    // Third level, inside the outer object and the "controls" array: from here on everything stays
    // on one line, however deeply it nests.
    json.BeginObject();
    json.Key("rect").BeginObject();
    json.Key("left").Number(7);
    json.End();
    json.Key("colour").BeginArray();
    json.Number(0);
    json.Number(0);
    json.Number(255);
    json.End();
    json.Key("focus").Bool(true);
    json.Key("link").Bool(false);
    json.Key("address").Null();
    json.End();
    // Empty containers close at once with no line break inside, here and at the second level,
    // where "none" gives [].
    json.BeginArray();
    json.End();
    json.BeginObject();
    json.End();
    json.End();
    json.Key("none").BeginArray();
    json.End();
    json.End();
    EXPECT_EQ(json.Text(),
              "{\n"
              "  \"name\": \"Quindor\",\n"
              "  \"size\": {\n"
              "    \"width\": 603,\n"
              "    \"height\": 262\n"
              "  },\n"
              "  \"steps\": [\n"
              "    1.25,\n"
              "    2\n"
              "  ],\n"
              "  \"controls\": [\n"
              "    {\"rect\": {\"left\": 7}, \"colour\": [0, 0, 255], \"focus\": true, "
              "\"link\": false, \"address\": null},\n"
              "    [],\n"
              "    {}\n"
              "  ],\n"
              "  \"none\": []\n"
              "}\n");
    EXPECT_EQ(JsonWriter().String("alone").Text(), "\"alone\"\n");
    EXPECT_EQ(JsonWriter().BeginArray().End().Text(), "[]\n");
}

TEST(JsonWriter, StringsAreEscapedAndMustBeUtf8) {
    // Valid sequences of two, three and four bytes pass through unescaped, up to U+FFFF and
    // U+10FFFF, the last code points of the three- and four-byte forms. The last case gives its
    // length of 5 because a view made from the bare literal would stop at the NUL.
    const TextCase cases[] = {
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"\xE2\x82\xAC 5", "\"\xE2\x82\xAC 5\""},
        {"\xF0\x9D\x84\x9E", "\"\xF0\x9D\x84\x9E\""},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\""},
        {"say \"hi\"\\\n", "\"say \\\"hi\\\"\\\\\\n\""},
        {std::string_view("nul\0\x1f", 5), "\"nul\\u0000\\u001f\""},
    };
    ExpectEachMade(JsonString, cases);
    // A stray continuation, a sequence cut short or broken, overlong forms,
    // a surrogate, past U+10FFFF, and bytes UTF-8 never uses.
    for (const std::string_view text :
         {"\x80", "a\xBF", "caf\xC3", "\xE2\x82", "\xC3(", "\xE2\x28\xA1", "\xF0\x9D\x84",
          "\xC0\x80", "\xC1\xBF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xED\xA0\x80",
          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE", "\xFF"}) {
        EXPECT_THROW(JsonString(text), std::invalid_argument) << text;
        // Keys are held to the same rule as values.
        EXPECT_THROW(JsonWriter().BeginObject().Key(text), std::invalid_argument) << text;
    }
}

TEST(JsonWriter, AValueOutOfPlaceIsRefused) {
    EXPECT_THROW(JsonWriter().BeginObject().String("no key"), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginArray().Key("in an array"), std::logic_error);
    // A key waits for its value: neither another key nor End may come first.
    EXPECT_THROW(JsonWriter().BeginObject().Key("a").Key("b"), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginObject().Key("a").End(), std::logic_error);
    EXPECT_THROW(JsonWriter().Key("outside"), std::logic_error);
    EXPECT_THROW(JsonWriter().End(), std::logic_error);
    // The first End completes the array, so the second has nothing open to close.
    EXPECT_THROW(JsonWriter().BeginArray().End().End(), std::logic_error);
    EXPECT_THROW(JsonWriter().Null().Null(), std::logic_error);
    EXPECT_THROW(JsonWriter().BeginArray().Text(), std::logic_error);
    EXPECT_THROW(JsonWriter().Text(), std::logic_error);
    // JSON has no way to write NaN or infinity, so here the value is refused and not its place.
    EXPECT_THROW(JsonWriter().Number(std::nan("")), std::invalid_argument);
    EXPECT_THROW(JsonWriter().Number(std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quindor::web::site
