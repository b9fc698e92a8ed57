#pragma once

#include <map>
#include <string>
#include <string_view>

#include "WindowLayout.h"

// The text formats the site's files share: HTML text, numbers and colours as
// CSS and JSON write them, and the templates' placeholders.
namespace quindor::web::site {

// Text for HTML content and attribute values in double quotes.
std::string HtmlEscaped(std::string_view text);
// A number as CSS and JSON write it: the shortest form that reads back the same.
std::string Number(double value);
// A colour as CSS writes it, rgb(r,g,b), and as a web app manifest does, #rrggbb.
std::string Rgb(const layout::Rgb& colour);
std::string HexColour(const layout::Rgb& colour);

// A template with every "{{name}}" replaced by the value of that name.
// Throws std::invalid_argument when the template names a value not given, or
// leaves out one that is: a page that lost a text or got a stray one.
std::string Fill(std::string_view pageTemplate,
                 const std::map<std::string_view, std::string>& values);

}  // namespace quindor::web::site
