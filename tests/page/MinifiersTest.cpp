// What the site's code sheds before it is served.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "Minifiers.h"
#include "TextCases.h"

namespace quindor::web::site {
namespace {

TEST(CssMinifier, CommentsAndNeedlessBlanksGoAndStringsStay) {
    EXPECT_EQ(Minified("a  >  b , c { b :  c d ;  e: f; }  /* gone */\n/* a whole\n line */\n  \n  "
                       "d :hover{ g: \"x ,  y\" 'z  {' }"),
              "a>b,c{b :c d;e:f}\nd :hover{g:\"x ,  y\" 'z  {'}\n");
    EXPECT_THROW(Minified("a {} /* open"), std::invalid_argument);
    EXPECT_THROW(Minified("a { content: \"open }"), std::invalid_argument);
}

TEST(ScriptCommentLines, WholeLineCommentsGoWithTheirLineBreakIndentsGoAndTheRestStays) {
    const TextCase cases[] = {
        {"// head\n// more\n\nconst a = 1;\n", "\n\nconst a = 1;\n"},
        {"a();\n  // indented\n\t//\nb(); // kept: code before it\n",
         "a();\nb(); // kept: code before it\n"},
        {"if (a) {\n  b( 1,  2);\n\t\tc();\n  \n}\n", "if (a) {\nb( 1,  2);\nc();\n\n}\n"},
        {"x = '// in a string';\n/* a block */\n", "x = '// in a string';\n/* a block */\n"},
        {"\n\n", "\n\n"},
        {"last();\n// no line break after it", "last();"},
        {"", ""},
    };
    ExpectEachMade(WithoutCommentLinesOrIndents, cases);
}

TEST(ScriptMinifier, CommentsAndNeedlessBlanksGoAndAStatementsEndStays) {
    const TextCase cases[] = {
        {"", ""},
        {"// a head\nvar a = 1; /* why */ var b = a;\n", "var a=1;var b=a;\n"},
        {"if (x) {\n  y(1, 2);\n}\n", "if(x){y(1,2);}\n"},
        // Strings as written, comment marks and quotes in them included.
        {"s = \"a // b /* c\" + 'd \\' e' ;", "s=\"a // b /* c\"+'d \\' e';\n"},
        // Words stay apart; a line break that may end a statement stays.
        {"typeof  x\ninstanceof y", "typeof x\ninstanceof y\n"},
        {"var a = b\nfoo()", "var a=b\nfoo()\n"},
        {"return\n  x;", "return\nx;\n"},
        {"go()\n/* a note\n over lines */\nnext()", "go()\nnext()\n"},
        // Where no statement can end or begin, the line break goes.
        {"f(a,\n  b)\n  .then(c)\n  ;", "f(a,b).then(c);\n"},
        {"a = {\n  x: 1\n}", "a={x:1}\n"},
        // Tokens that would join keep a blank.
        {"a + +b - -c + -d", "a+ +b- -c+-d\n"},
        {"1 .toString()", "1 .toString()\n"},
    };
    ExpectEachMade(MinifiedScript, cases);
    for (const std::string_view refused :
         {"a = b / c", "x = /re/.test(y)", "t = `x`", "s = 'open", "s = \"two\nlines\"",
          "a(); /* open", "s = '</script>'", "s = '</SCRIPT'", "s = '<!--'"}) {
        EXPECT_THROW(MinifiedScript(refused), std::invalid_argument) << refused;
    }
}

}  // namespace
}  // namespace quindor::web::site
