/*
 * Reads picture sizes from PNG headers and builds the web app manifest as JSON. PngSize yields the
 * PictureSize values that Manifest takes, one for each entry of kScreenshots. The two lists are
 * matched by index alone, so the caller must keep their order.
 */
#include "Manifest.h"

#include <cstdint>
#include <stdexcept>

#include "JsonWriter.h"
#include "TextFormats.h"
#include "WebTexts.h"
#include "WindowLayout.h"
#include "WindowTexts.h"

namespace quindor::web::site {

// Reordering these entries also changes which size Manifest gives each picture.
const std::array<Screenshot, 2> kScreenshots = {{
    {"web-narrow.png", "narrow", kNarrowScreenshotLabel},
    {"web-wide.png", "wide", kWideScreenshotLabel},
}};

std::optional<PictureSize> PngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: length, type, width and height big-endian.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    // 24 bytes are 8 of signature, 4 of length, 4 of type and 4 each of width and height. The size
    // test comes first because substr(12, 4) throws on shorter input and the reads below are
    // unchecked.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    // Bytes 00 00 02 80 give 0x280, which is 640. Without the unsigned cast, 0x80 would be
    // sign-extended where char is signed and overwrite the higher bits.
    const auto number = [bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        }
        return value;
    };
    const std::uint32_t width = number(16);
    const std::uint32_t height = number(20);
    // 16777216, itself still accepted; the limit lets both values fit the int casts below.
    constexpr std::uint32_t kLargest = 1U << 24;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::string Manifest(std::span<const PictureSize> screenshotSizes) {
    // Checked before anything is written, since screenshotSizes[i] below has no bounds check of
    // its own.
    if (screenshotSizes.size() != kScreenshots.size()) {
        throw std::invalid_argument("the manifest needs the size of each of its screenshots");
    }
    const std::string background = HexColour(layout::kPanelColour);
    JsonWriter json;
    json.BeginObject();
    json.Key("name").String(window::kCaption);
    json.Key("short_name").String(kShortName);
    json.Key("description").String(kDescription);
    json.Key("lang").String("en");
    // Relative to the manifest's own address, so the site also works from a subfolder.
    json.Key("start_url").String("./");
    json.Key("scope").String("./");
    json.Key("display").String("standalone");
    json.Key("background_color").String(background);
    json.Key("theme_color").String(background);
    json.Key("icons").BeginArray();
    for (const int size : {192, 512}) {
        const std::string file = "icons/flag-maskable-" + std::to_string(size) + ".png";
        const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
        // Each file is listed once per purpose, so two sizes make four entries; 192 gives
        // "icons/flag-maskable-192.png" with "192x192" twice.
        for (const std::string_view purpose : {"any", "maskable"}) {
            json.BeginObject();
            json.Key("src").String(file);
            json.Key("sizes").String(sizes);
            json.Key("type").String("image/png");
            json.Key("purpose").String(purpose);
            json.End();
        }
    }
    json.End();
    json.Key("screenshots").BeginArray();
    for (std::size_t i = 0; i < kScreenshots.size(); ++i) {
        const Screenshot& shot = kScreenshots.at(i);
        const PictureSize& size = screenshotSizes[i];
        json.BeginObject();
        json.Key("src").String(std::string(kScreenshotFolder) + "/" + std::string(shot.file));
        json.Key("sizes").String(std::to_string(size.width) + "x" + std::to_string(size.height));
        json.Key("type").String("image/png");
        json.Key("form_factor").String(shot.formFactor);
        json.Key("label").String(shot.label);
        json.End();
    }
    json.End();
    json.End();
    return json.Text();
}

}  // namespace quindor::web::site
