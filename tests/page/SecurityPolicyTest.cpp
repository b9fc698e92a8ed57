// The page's Content-Security-Policy: the inline code it allows, and the policy
// the page is written with.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Digests.h"
#include "SecurityPolicy.h"
#include "PageReading.h"

namespace quindor::web::site {
namespace {

// The page mixes what counts with what only looks like it. A script inside an HTML comment, one
// with a src and the noscript element give nothing, while an upper-case tag with a type attribute
// and an empty script do count.
TEST(SecurityPolicy, InlineCodeIsTheExactTextOfScriptsWithoutSourceAndOfStyles) {
    const std::string page =
        "<head><style>\na{b:c}</style>\n<!-- <script>not code</script> -->"
        "<SCRIPT type=\"module\">one()</SCRIPT><script src=\"x.js\"></script>"
        "<script>if(a<b)two()\n</script></head><body><noscript><p class=noscript>no</p></noscript>"
        "<svg viewBox=\"0 0 1 1\"><path d='M0 0'/></svg><script></script></body>";
    const InlineCode code = InlineCodeOf(page);
    // A browser hashes the text exactly as it stands between the tags, so the line break that
    // opens the style and the one that ends the second script must be kept. The scripts come in
    // page order.
    EXPECT_EQ(code.scripts, (std::vector<std::string_view>{"one()", "if(a<b)two()\n", ""}));
    EXPECT_EQ(code.styles, (std::vector<std::string_view>{"\na{b:c}"}));
}

TEST(SecurityPolicy, WhatNoHashCanAllowIsRefused) {
    // Style attributes and event handlers are refused in either letter case, quoted or not, and in
    // SVG too. The last three pages leave a script, a style or an attribute's value open, so where
    // it ends cannot be told.
    for (const std::string_view page : {
             "<p style=\"color:red\">x</p>",
             "<div><p STYLE=x>x</p></div>",
             "<button onclick=\"go()\">x</button>",
             "<svg><circle onload='go()'/></svg>",
             "<body onLoad=go()>",
             "<script>never closed",
             "<style>never closed",
             "<p class=\"never closed>",
         }) {
        EXPECT_THROW(InlineCodeOf(page), std::invalid_argument) << page;
    }
    // Words like these in text or in an attribute's value are no attributes.
    EXPECT_NO_THROW(InlineCodeOf("<p title=\"style=x onclick=y\">style=\"x\" onclick=</p>"));
}

TEST(SecurityPolicy, PolicyAllowsEachInlineTextByItsHashOnce) {
    // "one()" is given twice but its hash is expected once, at the place where it first appears.
    // The whole string is compared, so the order of the directives and their separators count as
    // well.
    const InlineCode code{{"one()", "two()", "one()"}, {"a{b:c}"}};
    EXPECT_EQ(SecurityPolicy(code),
              "default-src 'none'; script-src 'self' 'wasm-unsafe-eval' " + HashSource("one()") +
                  " " + HashSource("two()") + "; style-src 'self' " + HashSource("a{b:c}") +
                  "; img-src 'self'; font-src 'self'; connect-src 'self'; manifest-src 'self'"
                  "; worker-src 'self'; base-uri 'none'; form-action 'none'; object-src 'none'");
}

// A page's head of these parts.
std::string Head(std::initializer_list<std::string_view> parts) {
    std::string head = "<head>";
    for (const std::string_view part : parts) {
        head += part;
    }
    return head + "</head>";
}

TEST(SecurityPolicy, TheElementIsFilledOnceAndOnlyBeforeWhatItGoverns) {
    const std::string_view style = "<style>s</style>";
    const std::string_view script = "<script>j</script>";
    const std::string policy = SecurityPolicy({{"j"}, {"s"}});
    // The policy put into the element is the one for exactly the script "j" and the style "s" that
    // follow it, and the rest of the head stays as it was.
    EXPECT_EQ(WithSecurityPolicy(Head({kPolicyElement, style, script})),
              Head({R"(<meta http-equiv="Content-Security-Policy" content=")", policy, "\">", style,
                    script}));
    // A policy in a meta element governs only what comes after it. Refused are a head without the
    // placeholder, one with two, and those where a style, a script file or a linked style sheet
    // stands before it.
    for (const std::string& page : {
             Head({style}),
             Head({kPolicyElement, kPolicyElement}),
             Head({style, kPolicyElement}),
             Head({"<script src=x.js></script>", kPolicyElement}),
             Head({"<link rel=stylesheet href=x.css>", kPolicyElement}),
         }) {
        EXPECT_THROW(WithSecurityPolicy(page), std::invalid_argument) << page;
    }
}

// The directives of a policy, each with its sources.
std::map<std::string, std::vector<std::string>> Directives(std::string_view policy) {
    std::map<std::string, std::vector<std::string>> directives;
    std::vector<std::string> words;
    // Stores the words gathered so far, the first as the directive's name and the rest as its
    // sources in their order. With no words, as after a doubled ';', it adds nothing.
    const auto end = [&directives, &words] {
        if (!words.empty()) {
            directives[words.front()] = std::vector<std::string>(words.begin() + 1, words.end());
            words.clear();
        }
    };
    std::string word;
    // The added ';' closes the last directive, which has none of its own in the policy and would
    // otherwise be lost. In "img-src 'self'; font-src 'self'" the first ';' ends the word 'self'
    // and stores img-src; the blank after it finds no word and does nothing.
    for (const char c : std::string(policy) + ";") {
        if (c == ' ' || c == ';') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
            if (c == ';') {
                end();
            }
        } else {
            word += c;
        }
    }
    return directives;
}

// The text between each opening tag exactly as given and the next closing one.
std::vector<std::string> Between(const std::string& page, const std::string& open,
                                 const std::string& close) {
    std::vector<std::string> texts;
    // The search goes on from the closing tag, so an opening tag inside a text already taken is
    // not counted again. For "<style>", the page part "<style>a</style>" gives "a".
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        const std::size_t end = page.find(close, at);
        texts.push_back(page.substr(at + open.size(), end - at - open.size()));
        at = end;
    }
    return texts;
}

TEST(SecurityPolicy, ThePageAllowsItsOwnInlineCodeAndOnlyTheKindsOfFileItUses) {
    const std::string page = WithSecurityPolicy(Page());
    const std::string open = R"(<meta http-equiv="Content-Security-Policy" content=")";
    const std::size_t at = page.find(open);
    ASSERT_NE(at, std::string::npos);
    // Before everything it governs.
    for (const std::string_view governed : {"<link", "<style", "<script"}) {
        // A kind of tag that the page does not have gives npos, which is greater than any
        // position, so the check holds for it too.
        EXPECT_LT(at, page.find(governed)) << governed;
    }
    // The sources in the policy use single quotes, so the next double quote is the end of the
    // content attribute.
    const std::size_t end = page.find('"', at + open.size());
    const auto directives =
        Directives(std::string_view(page).substr(at + open.size(), end - at - open.size()));

    // Every script and style the page holds, found here by its plain tags:
    // the generator's tags carry no attributes.
    std::vector<std::string> scripts = {"'self'", "'wasm-unsafe-eval'"};
    // Hashes are added in page order, after the two fixed sources, because the lists are compared
    // element by element with those of the policy.
    for (const std::string& script : Between(page, "<script>", "</script>")) {
        scripts.push_back(HashSource(script));
    }
    std::vector<std::string> styles = {"'self'"};
    for (const std::string& style : Between(page, "<style>", "</style>")) {
        styles.push_back(HashSource(style));
    }
    // These counts keep the comparison from passing on empty searches: two fixed sources and at
    // least one inline script make 3, and 'self' with exactly one inline style makes 2.
    EXPECT_GE(scripts.size(), 3U);
    EXPECT_EQ(styles.size(), 2U);
    EXPECT_EQ(page.find("<script "), std::string::npos) << "a script the plain search misses";
    EXPECT_EQ(page.find("<style "), std::string::npos) << "a style the plain search misses";

    const std::vector<std::string> self = {"'self'"};
    const std::vector<std::string> none = {"'none'"};
    // Comparing whole maps also fails on a directive that is missing or added. A new kind of file
    // on the page therefore needs its entry both in the policy and here.
    EXPECT_EQ(directives, (std::map<std::string, std::vector<std::string>>{
                              {"default-src", none},
                              {"script-src", scripts},
                              {"style-src", styles},
                              {"img-src", self},
                              {"font-src", self},
                              {"connect-src", self},
                              {"manifest-src", self},
                              {"worker-src", self},
                              {"base-uri", none},
                              {"form-action", none},
                              {"object-src", none},
                          }));
    // No style attribute or inline handler, which the policy would block.
    EXPECT_NO_THROW(InlineCodeOf(page));
}

}  // namespace
}  // namespace quindor::web::site
