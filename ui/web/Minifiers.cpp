#include "Minifiers.h"

#include <stdexcept>

namespace quindor::web::site {

std::string Minified(std::string_view css) {
    // Outside quoted strings: comments go, and blanks become one space, or
    // none next to what ends or separates a selector, a rule or a value.
    constexpr std::string_view kTight = "{};,>";
    std::string code;
    bool blank = false;
    const auto spaceBefore = [&code, &blank, kTight](char next) {
        if (blank && !code.empty() && kTight.find(code.back()) == std::string_view::npos &&
            code.back() != ':' && code.back() != '\n' &&
            kTight.find(next) == std::string_view::npos) {
            code += ' ';
        }
        blank = false;
    };
    for (std::size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        if (css.substr(i, 2) == "/*") {
            const std::size_t close = css.find("*/", i + 2);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("a style sheet's comment is never closed");
            }
            i = close + 1;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
        } else if (c == '"' || c == '\'') {
            const std::size_t close = css.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("a style sheet's string is never closed");
            }
            spaceBefore(c);
            code.append(css.substr(i, close + 1 - i));
            i = close;
        } else {
            spaceBefore(c);
            // A block's last declaration needs no ';'.
            if (c == '}' && !code.empty() && code.back() == ';') {
                code.pop_back();
            }
            code += c;
            // One rule a line, for a reader of the served file.
            if (c == '}') {
                code += '\n';
            }
        }
    }
    if (!code.empty() && code.back() != '\n') {
        code += '\n';
    }
    return code;
}

}  // namespace quindor::web::site
