#pragma once

#include <string>
#include <string_view>

// The page script, quindor.js, as the site serves it: its readers' comment
// lines and indents gone and the page's ids filled in (see PageIds).
namespace quindor::web::site {

std::string PageScript(std::string_view source);

}  // namespace quindor::web::site
