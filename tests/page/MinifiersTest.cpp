// What the site's code sheds before it is served.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Minifiers.h"

namespace quindor::web::site {
namespace {

TEST(CssMinifier, CommentsAndNeedlessBlanksGoAndStringsStay) {
    EXPECT_EQ(Minified("a  >  b , c { b :  c d ;  e: f; }  /* gone */\n/* a whole\n line */\n  \n  "
                       "d :hover{ g: \"x ,  y\" 'z  {' }"),
              "a>b,c{b :c d;e:f}\nd :hover{g:\"x ,  y\" 'z  {'}\n");
    EXPECT_THROW(Minified("a {} /* open"), std::invalid_argument);
    EXPECT_THROW(Minified("a { content: \"open }"), std::invalid_argument);
}

}  // namespace
}  // namespace quindor::web::site
