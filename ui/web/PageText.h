#pragma once

#include <string>
#include <string_view>

namespace quindor::web {

// The text as the page shows it: CR LF line breaks become LF.
std::string ForPage(std::string_view text);

}  // namespace quindor::web
