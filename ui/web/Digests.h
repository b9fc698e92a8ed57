#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The digests the site is made with: SHA-256 for the page's security policy,
// and the short digest that names a release's file in its address.
namespace quindor::web::site {

inline constexpr std::size_t kSha256Size = 32;
std::array<unsigned char, kSha256Size> Sha256(std::string_view bytes);
// RFC 4648's base64, padded.
std::string Base64(std::span<const unsigned char> bytes);

// A short name for some bytes that changes when they do: the first 32 bits of
// their SHA-256, in hex. It tells two releases of a file apart; whether a file
// came whole is the service worker's check, by more of the same digest.
inline constexpr std::size_t kShortDigestSize = 8;
std::string Digest(std::string_view bytes);

}  // namespace quindor::web::site
