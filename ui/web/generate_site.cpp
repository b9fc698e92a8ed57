// Writes the web page's generated files: index.html and quindor.css, filled
// in from their templates in TEMPLATE_DIR, and manifest.webmanifest with the
// screenshots it lists, copied from ASSETS_DIR/screenshots, into the site
// folder; the layout table as JSON for the page's tests; and what the font
// step needs.
// Usage: quindor_site_generator TEMPLATE_DIR ASSETS_DIR SITE_DIR LAYOUT_JSON FONTS_JSON
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
    if (args.size() != 6) {
        std::fprintf(stderr,
                     "usage: quindor_site_generator TEMPLATE_DIR ASSETS_DIR SITE_DIR "
                     "LAYOUT_JSON FONTS_JSON\n");
        return 2;
    }
    namespace site = quindor::web::site;
    const std::filesystem::path templates = args[1];
    const std::filesystem::path assets = args[2];
    const std::filesystem::path siteDir = args[3];
    std::error_code error;
    std::filesystem::create_directories(siteDir / site::kScreenshotFolder, error);
    std::vector<site::PictureSize> screenshotSizes;
    bool written = true;
    for (const site::Screenshot& shot : site::kScreenshots) {
        const std::filesystem::path from = assets / site::kScreenshotFolder / shot.file;
        const std::string picture = Read(from);
        const std::optional<site::PictureSize> size = site::PngSize(picture);
        if (!size) {
            throw std::runtime_error(from.string() + " is no PNG picture");
        }
        screenshotSizes.push_back(*size);
        written = written && Write(siteDir / site::kScreenshotFolder / shot.file, picture);
    }
    const std::string page = site::IndexHtml(Read(templates / "index.html.in"));
    const std::string style = site::StyleSheet(Read(templates / "quindor.css.in"));
    written = written && Write(siteDir / "index.html", page) &&
              Write(siteDir / "quindor.css", style) &&
              Write(siteDir / "manifest.webmanifest", site::Manifest(screenshotSizes)) &&
              Write(args[4], site::LayoutJson()) && Write(args[5], site::FontsJson());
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
