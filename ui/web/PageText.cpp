/*
 * Copies text while dropping each CR directly before an LF; a lone or final CR stays.
 */
#include "PageText.h"

namespace quindor::web {

std::string ForPage(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace quindor::web
