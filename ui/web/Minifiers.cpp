#include "Minifiers.h"

#include <algorithm>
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

std::string WithoutCommentLines(std::string_view script) {
    std::string kept;
    // Each line with the break before it (the first line has none).
    std::size_t at = 0;
    bool first = true;
    while (first || at < script.size()) {
        const std::size_t start = first ? 0 : at + 1;
        const std::size_t end = std::min(script.find('\n', start), script.size());
        const std::string_view line = script.substr(start, end - start);
        const std::size_t code = line.find_first_not_of(" \t");
        if (code == std::string_view::npos || !line.substr(code).starts_with("//")) {
            kept.append(script.substr(at, end - at));
        }
        at = end;
        first = false;
    }
    return kept;
}

}  // namespace quindor::web::site
