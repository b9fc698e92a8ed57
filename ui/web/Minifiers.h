#pragma once

#include <string>
#include <string_view>

// What the site's own code sheds before it is served: its readers' comments
// and indents.
namespace quindor::web::site {

// CSS without its comments and without the blanks it can do without, one rule a line.
std::string Minified(std::string_view css);

// A classic script of the site's own without its comments and the blanks it
// can do without: a blank that may end a statement stays a line break. Made
// for the page's inline script (ui/web/early.js), it reads no regular
// expression, no division and no template string, and refuses them, as it
// refuses a string or comment never closed and what would end the page's
// <script> element early: std::invalid_argument.
std::string MinifiedScript(std::string_view script);

// A script without its comments of whole lines (a line of blanks and "//..."),
// each with the line break before it, and without the blanks that begin its
// other lines; the rest, their ends included, stays as written. For a script
// with no string or template over several lines, whose lines it would change.
std::string WithoutCommentLinesOrIndents(std::string_view script);

}  // namespace quindor::web::site
