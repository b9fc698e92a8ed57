#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The web app manifest, which offers the game to browsers' install dialogs,
// and the pictures of the game it lists.
namespace quindor::web::site {

// The size of a picture, in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
// The size a PNG file's header gives; none for bytes that are no PNG.
std::optional<PictureSize> PngSize(std::string_view bytes);

// A picture of the game that the manifest offers browsers' install dialogs.
// scripts/screenshots.sh makes it as assets/screenshots/<file>; the site
// generator copies it to the site's screenshots/ folder.
struct Screenshot {
    std::string_view file;
    std::string_view formFactor;  // "narrow" (a phone) or "wide" (a desktop)
    std::string_view label;
};
extern const std::array<Screenshot, 2> kScreenshots;
inline constexpr std::string_view kScreenshotFolder = "screenshots";

// The web app manifest, given the sizes of kScreenshots' pictures in order.
std::string Manifest(std::span<const PictureSize> screenshotSizes);

}  // namespace quindor::web::site
