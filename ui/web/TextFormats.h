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

// A template's values by name.
using TemplateValues = std::map<std::string_view, std::string>;
// A template with every "{{name}}" replaced by the value of that name.
// Throws std::invalid_argument when the template names a value not given, or
// leaves out one of `values`: a page that lost a text or got a stray one.
// The `optional` values, such as the page's ids, it may leave out; a name
// in both is refused.
std::string Fill(std::string_view pageTemplate, const TemplateValues& values,
                 const TemplateValues& optional = {});

}  // namespace quindor::web::site
