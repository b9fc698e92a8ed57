// Writes the web page's generated files, in two steps around the font step:
//   quindor_site_generator tables LAYOUT_JSON FONTS_JSON
// writes the layout table as JSON for the page's tests, and what the font step
// needs to subset and fit the fonts;
//   quindor_site_generator site TEMPLATE_DIR ASSETS_DIR SITE_DIR FACES_CSS FITS_CSS
// writes index.html, which holds the first screen's style with the fitted font
// sizes the font step wrote (FITS_CSS), its own script (early.js) and, made
// last, its security policy; quindor.css, the rest of the style with the
// fonts' faces (FACES_CSS); the page script quindor.js; all from their sources
// in TEMPLATE_DIR, every address of a site file they name carrying a digest of
// the file; and manifest.webmanifest with the screenshots it lists, copied
// from ASSETS_DIR/screenshots, into the site folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Digests.h"
#include "FileAddresses.h"
#include "LayoutJson.h"
#include "Manifest.h"
#include "PageHtml.h"
#include "PageScript.h"
#include "SecurityPolicy.h"
#include "StyleSheets.h"
#include "WebFonts.h"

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

// The site's files the page and its style may name, with their digests: the
// pictures of ASSETS_DIR's top level and the fonts the font step wrote into
// the site, as the site serves them.
quindor::web::site::FileDigests NamedFiles(const std::filesystem::path& assets,
                                           const std::filesystem::path& siteDir) {
    quindor::web::site::FileDigests files;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = quindor::web::site::Digest(Read(entry.path()));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(siteDir / "fonts")) {
        if (entry.path().extension() == ".woff2") {
            files["fonts/" + entry.path().filename().string()] =
                quindor::web::site::Digest(Read(entry.path()));
        }
    }
    return files;
}

constexpr const char* kUsage =
    "usage: quindor_site_generator tables LAYOUT_JSON FONTS_JSON\n"
    "       quindor_site_generator site TEMPLATE_DIR ASSETS_DIR SITE_DIR FACES_CSS FITS_CSS\n";

int WriteTables(const std::filesystem::path& layoutJson, const std::filesystem::path& fontsJson) {
    namespace site = quindor::web::site;
    return Write(layoutJson, site::LayoutJson()) && Write(fontsJson, site::FontsJson()) ? 0 : 1;
}

int WriteSite(const std::filesystem::path& templates, const std::filesystem::path& assets,
              const std::filesystem::path& siteDir, const std::filesystem::path& facesCss,
              const std::filesystem::path& fitsCss) {
    namespace site = quindor::web::site;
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
    const site::PageStyle style =
        site::StyleSheets(Read(templates / "quindor.css.in"), Read(fitsCss), Read(facesCss));
    site::FileDigests files = NamedFiles(assets, siteDir);
    const std::string laterStyle = site::WithDigestedAddresses(style.later, files);
    files["quindor.css"] = site::Digest(laterStyle);
    // The policy last, from the page's inline code as it is written.
    const std::string page = site::WithSecurityPolicy(site::WithDigestedAddresses(
        site::IndexHtml(Read(templates / "index.html.in"), style.firstScreen,
                        Read(templates / "early.js")),
        files));
    written = written && Write(siteDir / "index.html", page) &&
              Write(siteDir / "quindor.css", laterStyle) &&
              Write(siteDir / "quindor.js", site::PageScript(Read(templates / "quindor.js"))) &&
              Write(siteDir / "manifest.webmanifest", site::Manifest(screenshotSizes));
    return written ? 0 : 1;
}

int Generate(std::span<char*> args) {
    const std::string_view step = args.size() > 1 ? args[1] : "";
    if (step == "tables" && args.size() == 4) {
        return WriteTables(args[2], args[3]);
    }
    if (step == "site" && args.size() == 7) {
        return WriteSite(args[2], args[3], args[4], args[5], args[6]);
    }
    std::fputs(kUsage, stderr);
    return 2;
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
