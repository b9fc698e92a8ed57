#pragma once

#include <string>
#include <string_view>

// What the site's own code sheds before it is served: its readers' comments
// and indents.
namespace quindor::web::site {

// CSS without its comments and without the blanks it can do without, one rule a line.
std::string Minified(std::string_view css);

// A script without its comments of whole lines (a line of blanks and "//..."),
// each with the line break before it; the rest, its other lines and their
// ends included, stays as written.
std::string WithoutCommentLines(std::string_view script);

}  // namespace quindor::web::site
