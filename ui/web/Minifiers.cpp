#include "Minifiers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace quindor::web::site {

namespace {

// Appends the string that opens at `open`, in CSS or a script alike, as it
// is, and returns where it closes: at the next of its quotes that no
// backslash escapes, on the same line.
std::size_t AppendQuoted(std::string& to, std::string_view code, std::size_t open,
                         std::string_view language) {
    const char quote = code[open];
    std::size_t close = open + 1;
    while (close < code.size() && code[close] != quote && code[close] != '\n') {
        close += code[close] == '\\' ? 2 : 1;
    }
    if (close >= code.size() || code[close] != quote) {
        throw std::invalid_argument("a " + std::string(language) + "'s string is never closed");
    }
    to.append(code.substr(open, close + 1 - open));
    return close;
}

// Where the comment that opens at `open` ("/*") ends: its closing '/'.
std::size_t CommentEnd(std::string_view code, std::size_t open, std::string_view language) {
    const std::size_t close = code.find("*/", open + 2);
    if (close == std::string_view::npos) {
        throw std::invalid_argument("a " + std::string(language) + "'s comment is never closed");
    }
    return close + 1;
}

// After these a statement cannot end, and before these none begins: a line
// break there is no statement's end.
constexpr std::string_view kNoEndAfter = "{([,;:=&|?!<>+-*%~^";
constexpr std::string_view kNoEndBefore = "})],;.:?=&|";

bool IsWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) != 0 || c == '_' || c == '$' || byte >= 0x80;
}

// Whether the two tokens would read as one without a blank between them:
// two words, "+ +" or "- -", or a number and a member.
bool WouldJoin(char last, char next) {
    return (IsWordCharacter(last) && IsWordCharacter(next)) ||
           (last == next && (last == '+' || last == '-')) ||
           (std::isdigit(static_cast<unsigned char>(last)) != 0 && next == '.');
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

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
            i = CommentEnd(css, i, "style sheet");
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
        } else if (c == '"' || c == '\'') {
            spaceBefore(c);
            i = AppendQuoted(code, css, i, "style sheet");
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

std::string MinifiedScript(std::string_view script) {
    std::string code;
    bool blank = false;
    bool lineBreak = false;  // the blank held a line break
    const auto before = [&code, &blank, &lineBreak](char next) {
        if (blank && !code.empty()) {
            const char last = code.back();
            if (WouldJoin(last, next)) {
                code += lineBreak ? '\n' : ' ';
            } else if (lineBreak && kNoEndAfter.find(last) == std::string_view::npos &&
                       kNoEndBefore.find(next) == std::string_view::npos) {
                code += '\n';
            }
        }
        blank = false;
        lineBreak = false;
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        const std::string_view rest = script.substr(i);
        if (rest.starts_with("//")) {
            i = std::min(script.find('\n', i), script.size()) - 1;
            blank = true;
        } else if (rest.starts_with("/*")) {
            const std::size_t end = CommentEnd(script, i, "script");
            lineBreak = lineBreak || script.substr(i, end - i).find('\n') != std::string_view::npos;
            blank = true;
            i = end;
        } else if (c == '/' || c == '`') {
            throw std::invalid_argument(
                "a script's regular expression, division or template string, which the "
                "minifier does not read, at: " +
                std::string(rest.substr(0, 40)));
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            lineBreak = lineBreak || c == '\n';
        } else if (c == '"' || c == '\'') {
            before(c);
            i = AppendQuoted(code, script, i, "script");
        } else {
            before(c);
            code += c;
        }
    }
    const std::string lowered = Lowered(code);
    if (lowered.find("</script") != std::string::npos ||
        lowered.find("<!--") != std::string::npos) {
        throw std::invalid_argument("a script that would end its <script> element early");
    }
    if (!code.empty()) {
        code += '\n';
    }
    return code;
}

std::string WithoutCommentLinesOrIndents(std::string_view script) {
    std::string kept;
    // Each line with the break before it (the first line has none).
    std::size_t at = 0;
    bool first = true;
    while (first || at < script.size()) {
        const std::size_t start = first ? 0 : at + 1;
        const std::size_t end = std::min(script.find('\n', start), script.size());
        const std::string_view line = script.substr(start, end - start);
        const std::size_t code = line.find_first_not_of(" \t");
        if (code == std::string_view::npos) {
            kept.append(script.substr(at, start - at));
        } else if (!line.substr(code).starts_with("//")) {
            kept.append(script.substr(at, start - at)).append(line.substr(code));
        }
        at = end;
        first = false;
    }
    return kept;
}

}  // namespace quindor::web::site
