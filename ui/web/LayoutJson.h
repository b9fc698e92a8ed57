#pragma once

#include <string>

namespace quindor::web::site {

// The layout table as JSON, with the desktop's scales, for the page's tests.
std::string LayoutJson();

}  // namespace quindor::web::site
