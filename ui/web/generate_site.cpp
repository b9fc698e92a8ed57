// Writes the web page's generated files: index.html and manifest.webmanifest
// into the site folder, the layout table as JSON for the page's tests, and
// what the font step needs.
// Usage: quindor_site_generator SITE_DIR LAYOUT_JSON FONTS_JSON
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SitePages.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quindor_site_generator: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SITE_DIR LAYOUT_JSON FONTS_JSON\n", argv[0]);
        return 2;
    }
    namespace site = quindor::web::site;
    const std::filesystem::path siteDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(siteDir, error);
    const bool written = Write(siteDir / "index.html", site::IndexHtml()) &&
                         Write(siteDir / "manifest.webmanifest", site::Manifest()) &&
                         Write(argv[2], site::LayoutJson()) && Write(argv[3], site::FontsJson());
    return written ? 0 : 1;
}
