#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The addresses of the site's files as the page and its style name them: each
// carries a digest of its file as its query. A browser that keeps a file by
// its address across pages (Firefox its style sheets and fonts, even for a
// page its service worker serves) then cannot give a page of one release a
// file of another; a host and the service worker serve the file whatever the
// query.
namespace quindor::web::site {

// Site files by their addresses (relative to the page), each with its digest
// (Digest, Digests.h).
using FileDigests = std::map<std::string, std::string, std::less<>>;

// `text` with each address of `files` that stands alone between quotes or in
// url(...) written with its digest: "banner.webp" becomes
// "banner.webp?1a2b3c4d". An address that carries a query already, or is
// part of a longer one, stays as it is.
std::string WithDigestedAddresses(std::string_view text, const FileDigests& files);

}  // namespace quindor::web::site
