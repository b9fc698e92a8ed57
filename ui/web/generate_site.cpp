// Writes the web page's generated files: index.html and quindor.css, filled
// in from their templates in TEMPLATE_DIR, and manifest.webmanifest into the
// site folder; the layout table as JSON for the page's tests; and what the
// font step needs.
// Usage: quindor_site_generator TEMPLATE_DIR SITE_DIR LAYOUT_JSON FONTS_JSON
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>

#include "SitePages.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return content.str();
}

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
    if (args.size() != 5) {
        std::fprintf(
            stderr, "usage: quindor_site_generator TEMPLATE_DIR SITE_DIR LAYOUT_JSON FONTS_JSON\n");
        return 2;
    }
    namespace site = quindor::web::site;
    const std::filesystem::path templates = args[1];
    const std::filesystem::path siteDir = args[2];
    std::error_code error;
    std::filesystem::create_directories(siteDir, error);
    const std::string page = site::IndexHtml(Read(templates / "index.html.in"));
    const std::string style = site::StyleSheet(Read(templates / "quindor.css.in"));
    const bool written = Write(siteDir / "index.html", page) &&
                         Write(siteDir / "quindor.css", style) &&
                         Write(siteDir / "manifest.webmanifest", site::Manifest()) &&
                         Write(args[3], site::LayoutJson()) && Write(args[4], site::FontsJson());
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
