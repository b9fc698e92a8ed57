#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The page's Content-Security-Policy: what it may load and run, nothing else.
// The page's own inline scripts and style are allowed by the SHA-256 of their
// exact text, so the policy is made from the page as finally written and
// placed in it last.
namespace quindor::web::site {

// The source expression that allows an inline script or style of exactly this text.
std::string HashSource(std::string_view text);

// The text between the tags of each inline <script> (one without src) and
// each <style> of a page, in the page's order.
struct InlineCode {
    std::vector<std::string_view> scripts;
    std::vector<std::string_view> styles;
};
// Throws std::invalid_argument where the page holds what a hash cannot allow:
// a style attribute or an event handler attribute (on...), or a script or
// style that is never closed.
InlineCode InlineCodeOf(std::string_view page);

// The policy for a page with this inline code.
std::string SecurityPolicy(const InlineCode& code);

// The head's policy element as the page template holds it, its content empty;
// it comes before every element it governs.
inline constexpr std::string_view kPolicyElement =
    R"(<meta http-equiv="Content-Security-Policy" content="">)";
// The page with its policy element filled in from the page's own inline code.
// Throws std::invalid_argument where the page has no policy element, more
// than one, or one after a script, a style or a link.
std::string WithSecurityPolicy(std::string_view page);

}  // namespace quindor::web::site
