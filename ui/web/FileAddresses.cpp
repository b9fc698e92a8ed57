#include "FileAddresses.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace quindor::web::site {

std::string Digest(std::string_view bytes) {
    constexpr std::uint64_t kOffset = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash = kOffset;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * kPrime;
    }
    std::array<char, 9> hex{};
    std::snprintf(hex.data(), hex.size(), "%08lx",
                  static_cast<unsigned long>(hash & 0xFFFFFFFFU));
    return hex.data();
}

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
