// Writes the web page's generated files: index.html and manifest.webmanifest
// into the site folder, the layout table as JSON for the page's tests, and
// what the font step needs.
// Usage: quindor_site_generator SITE_DIR LAYOUT_JSON FONTS_JSON
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "SitePages.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quindor_site_generator: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

int Generate(std::span<char*> args) {
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: quindor_site_generator SITE_DIR LAYOUT_JSON FONTS_JSON\n");
        return 2;
    }
    namespace site = quindor::web::site;
    const std::filesystem::path siteDir = args[1];
    std::error_code error;
    std::filesystem::create_directories(siteDir, error);
    const bool written = Write(siteDir / "index.html", site::IndexHtml()) &&
                         Write(siteDir / "manifest.webmanifest", site::Manifest()) &&
                         Write(args[2], site::LayoutJson()) && Write(args[3], site::FontsJson());
    return written ? 0 : 1;
}

}  // namespace

// A build step: whatever goes wrong (a full disk, no memory) is reported and
// fails the build instead of ending it with an abort.
int main(int argc, char** argv) {
    try {
        return Generate(std::span<char*>(argv, static_cast<std::size_t>(argc)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quindor_site_generator: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "quindor_site_generator: unknown error\n");
        return 1;
    }
}
