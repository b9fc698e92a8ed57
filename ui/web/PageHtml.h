#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "WindowLayout.h"

// The page itself, index.html: the window's controls as elements, in the
// page's template with its texts, so that the whole window shows before any
// script runs.
namespace quindor::web::site {

// The controls inside a container, in reading order: top to bottom, and left
// to right within a row of controls whose heights overlap.
std::vector<const layout::Control*> ChildrenInReadingOrder(std::string_view container);

// The page, with `firstScreenCss` as its own style, as given: the first part
// of its style with the fonts' fitted sizes, minified (see StyleSheets); and
// with its own script, `earlyScript` (the source of early.js), minified.
std::string IndexHtml(std::string_view pageTemplate, std::string_view firstScreenCss,
                      std::string_view earlyScript);

}  // namespace quindor::web::site
