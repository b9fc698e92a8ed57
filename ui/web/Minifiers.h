#pragma once

#include <string>
#include <string_view>

// What the site's own code sheds before it is served: its readers' comments
// and indents.
namespace quindor::web::site {

// CSS without its comments and without the blanks it can do without, one rule a line.
std::string Minified(std::string_view css);

}  // namespace quindor::web::site
