#include "FileAddresses.h"

namespace quindor::web::site {

namespace {

// Whether the address at `at` in `text`, `length` long, stands alone: opened
// by a quote or "url(" and closed by the same quote or ")".
bool StandsAlone(std::string_view text, std::size_t at, std::size_t length) {
    if (at == 0 || at + length >= text.size()) {
        return false;
    }
    const char before = text[at - 1];
    const char after = text[at + length];
    if (before == '"' || before == '\'') {
        return after == before;
    }
    return after == ')' && at >= 4 && text.substr(at - 4, 4) == "url(";
}

}  // namespace

std::string WithDigestedAddresses(std::string_view text, const FileDigests& files) {
    std::string written;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const auto& [address, digest] : files) {
            if (text.substr(at, address.size()) == address && StandsAlone(text, at, address.size())) {
                written.append(text.substr(copied, at + address.size() - copied))
                    .append("?")
                    .append(digest);
                copied = at + address.size();
                at = copied - 1;
                break;
            }
        }
    }
    return written.append(text.substr(copied));
}

}  // namespace quindor::web::site
