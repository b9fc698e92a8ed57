#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "LayoutCss.h"
#include "PageHtml.h"
#include "StyleSheets.h"
#include "Templates.h"

// Reading the page's generated files in tests: counting, the rules a control
// has in a style, the page as the generator writes it.
namespace quindor::web::site {

inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The parts one after another, built in one string.
inline std::string Concatenated(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// The declarations of every rule of `css` (one rule a line) whose selectors
// name the control, joined by ';'.
inline std::string RulesFor(const std::string& css, std::string_view name) {
    const std::string id = std::string("#").append(name);
    std::string declarations;
    std::istringstream lines(css);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('{');
        if (open == std::string::npos || line.back() != '}') {
            continue;
        }
        std::istringstream selectors(line.substr(0, open));
        for (std::string selector; std::getline(selectors, selector, ',');) {
            if (selector == id) {
                declarations += line.substr(open + 1, line.size() - open - 2) + ";";
                break;
            }
        }
    }
    return declarations;
}

// The rules of the layout's style inside `@media <media>{ ... }`, and those
// outside any media block.
inline std::string MediaBlock(const std::string& css, const std::string& media) {
    const std::string open = "@media " + media + "{\n";
    const std::size_t start = css.find(open);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = css.find("\n}\n", start);
    return css.substr(start + open.size(), end + 1 - start - open.size());
}
inline std::string Unconditional(const std::string& css) {
    return css.substr(0, css.find("@media "));
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The layout's rules of both parts of the page's style, in one list: those
// outside any media block, or those of one media block.
inline std::string LayoutRules(const std::string& media = "") {
    std::string rules;
    for (const Part part : {Part::FirstScreen, Part::Later}) {
        const std::string css = LayoutCss(part);
        rules += media.empty() ? Unconditional(css) : MediaBlock(css, media);
    }
    return rules;
}

// What the font step writes for the page, in short, as it writes it: a
// text's size where its face draws it wider than the table's, which the page
// holds after its own style, and a face, which quindor.css holds.
inline const std::string kFontsCss =
    "@media (pointer: fine) and (min-width: 603px){\n#korvalLabel{font-size:12px}\n}\n";
inline const std::string kFacesCss =
    "@font-face{font-family:\"Quindor Sans\";src:url(fonts/sans.woff2) format(\"woff2\")}\n\n";

// The page's style and the page, as the generator writes them.
inline PageStyle Style() { return StyleSheets(sources::StyleTemplate(), kFontsCss, kFacesCss); }
inline std::string Page() {
    return IndexHtml(sources::PageTemplate(), Style().firstScreen, sources::EarlyScript());
}

}  // namespace quindor::web::site
