/*
 * Turns texts, numbers and colours into the forms HTML and CSS take, and fills templates with
 * them. The functions share no state. Fill inserts values exactly as given, so a caller must
 * escape a text before passing it in.
 */
#include "TextFormats.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace quindor::web::site {

// Goes over the text once, so an ampersand it writes is not escaped again; text that arrives
// already escaped is escaped twice.
std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Without a format, to_chars picks the shorter of plain and exponent notation, whatever the
// locale: 8.0 gives 8, and 100000 gives 1e+05.
std::string Number(double value) {
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

std::string Rgb(const layout::Rgb& colour) {
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + ")";
}

std::string HexColour(const layout::Rgb& colour) {
    // Room for the hash sign, six digits and the closing null, so each component must stay within
    // 0 to 255; 255, 128, 0 gives #ff8000.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<unsigned>(colour.red),
                  static_cast<unsigned>(colour.green), static_cast<unsigned>(colour.blue));
    return hex;
}

std::string Fill(std::string_view pageTemplate, const TemplateValues& values,
                 const TemplateValues& optional) {
    constexpr std::string_view kOpen = "{{";
    constexpr std::string_view kClose = "}}";
    // Tracks only the required values; an optional one may go unused.
    std::set<std::string_view> unused;
    for (const auto& [name, value] : values) {
        if (optional.contains(name)) {
            throw std::invalid_argument("a template's value is given twice: " + std::string(name));
        }
        unused.insert(name);
    }
    std::string filled;
    std::size_t at = 0;
    for (std::size_t open = pageTemplate.find(kOpen); open != std::string_view::npos;
         open = pageTemplate.find(kOpen, at)) {
        const std::size_t close = pageTemplate.find(kClose, open);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("a template's \"{{\" is never closed");
        }
        // For a{{x}}b, open is 1 and close is 4, so the name is the one character at 3, and the
        // search resumes at 6.
        const std::string_view name =
            pageTemplate.substr(open + kOpen.size(), close - open - kOpen.size());
        auto value = values.find(name);
        if (value == values.end()) {
            value = optional.find(name);
        }
        if (value == optional.end()) {
            throw std::invalid_argument("a template names a value nobody gives: " +
                                        std::string(name));
        }
        // A name may appear repeatedly; erasing it again does nothing.
        unused.erase(name);
        // The search continues in the template, not in the result, so braces inside a value are
        // never expanded.
        filled.append(pageTemplate.substr(at, open - at)).append(value->second);
        at = close + kClose.size();
    }
    if (!unused.empty()) {
        throw std::invalid_argument("a template leaves out the value " +
                                    std::string(*unused.begin()));
    }
    return filled.append(pageTemplate.substr(at));
}

}  // namespace quindor::web::site
