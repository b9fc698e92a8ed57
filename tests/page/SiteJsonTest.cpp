// The site's JSON files: the layout table, the fonts' request and the manifest.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LayoutJson.h"
#include "Manifest.h"
#include "PageMetrics.h"
#include "PageReading.h"
#include "TextFormats.h"
#include "WebFonts.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

// Checks the JSON texts built for the site by searching them for exact fragments instead of
// parsing them, so key order and spacing count as much as the values. The layout and font builders
// take no argument here, and their output is compared with values of the control table. The
// manifest builder is handed picture sizes, narrow first and wide second, and must give them back
// in its screenshot entries. The last test feeds hand-built PNG bytes to the reader of picture
// sizes. The tests share no state, so their order does not matter.
TEST(LayoutJson, EveryControlWithItsTableValues) {
    const std::string json = LayoutJson();
    // A search backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with this window and banner block.
    EXPECT_EQ(json.rfind("{\n  \"window\": {\n    \"name\": \"MainFrm\",\n    \"width\": 603,\n"
                         "    \"height\": 262,\n"
                         "    \"caption\": \"Quindor (feel your real chance to win)\",\n"
                         "    \"colour\": [240, 240, 240]\n  },\n"
                         "  \"banner\": {\n    \"width\": 720,\n    \"height\": 85\n  },",
                         0),
              0u);
    EXPECT_NE(json.find("{\"name\": \"statusLabel\", \"kind\": \"Label\", \"container\": "
                        "\"Frame1\", \"rect\": {\"left\": 7, \"top\": 13, \"width\": 562, "
                        "\"height\": 20}, \"text\": \"\", \"font\": {\"face\": \"Verdana\", "
                        "\"pointSize\": 9, \"bold\": false}, \"textColour\": null, \"align\": "
                        "\"Centre\", \"address\": \"\", \"takesFocus\": false}"),
              std::string::npos);
    EXPECT_NE(json.find("\"font\": {\"face\": \"Times New Roman\", \"pointSize\": 23.25, "
                        "\"bold\": false}, \"textColour\": [255, 255, 255]"),
              std::string::npos);
    // The key stands once in each control's object and once in the window's, hence the one added
    // to the table's size.
    EXPECT_EQ(Count(json, "\"name\": "), layout::kControls.size() + 1);
}

TEST(Fonts, EachFaceHoldsEveryCharacterItsControlsShow) {
    const std::string json = FontsJson();
    // Finds the face by its source and cuts out the text that follows; 9 is the length of the key
    // with its opening quote. The cut ends at the first quote followed by a brace, so the text
    // must be the last value of its object. It comes back still escaped.
    const auto faceText = [&json](const std::string& source) {
        const std::size_t face = json.find("\"source\": \"" + source + "\"");
        const std::size_t start = json.find("\"text\": \"", face) + 9;
        return json.substr(start, json.find("\"}", start) - start);
    };
    const std::string sans = faceText("sans");
    for (const char c : std::string("0123456789$.:Please select your age Unfortunately")) {
        EXPECT_NE(sans.find(c), std::string::npos) << c;
    }
    // The letters of KORVAL and Author, each once and in character order, capitals first.
    EXPECT_EQ(faceText("sans-bold"), "AKLORVhortu");
    EXPECT_EQ(faceText("serif"), "0123456789");
    EXPECT_EQ(faceText("dialog").size(), 95u + 2u);  // printable ASCII, '"' and '\' escaped
    // 8 points times 4/3 give these 10.666666666666666 pixels.
    EXPECT_NE(json.find("{\"id\": \"play\", \"source\": \"dialog\", \"pixelSize\": "
                        "10.666666666666666, \"room\": 403, \"lines\": "),
              std::string::npos);
    EXPECT_NE(json.find("\"smallestPixelSize\": 10.666666666666666"), std::string::npos);
    // Fitted sizes are the desktop's: laid out for a hand, texts wrap.
    EXPECT_NE(json.find("\"desktopMedia\": \"" + DesktopMedia() + "\""), std::string::npos);
}

TEST(Manifest, NamesTheGameAndOffersMaskableIconsAndScreenshotsOfTheirTrueSizes) {
    const PictureSize narrow{720, 1280};
    const PictureSize wide{1280, 720};
    // The order is part of the contract: the first size goes to the narrow screenshot, the second
    // to the wide one.
    const std::vector<PictureSize> sizes = {narrow, wide};
    const std::string manifest = Manifest(sizes);
    EXPECT_NE(manifest.find("\"name\": \"Quindor (feel your real chance to win)\""),
              std::string::npos);
    for (const std::string size : {"192", "512"}) {
        EXPECT_NE(manifest.find(Concatenated(
                      {"{\"src\": \"icons/flag-maskable-", size, ".png\", \"sizes\": \"", size, "x",
                       size, "\", \"type\": \"image/png\", \"purpose\": \"maskable\"}"})),
                  std::string::npos)
            << size;
    }
    EXPECT_NE(manifest.find("{\"src\": \"screenshots/web-narrow.png\", \"sizes\": \"720x1280\", "
                            "\"type\": \"image/png\", \"form_factor\": \"narrow\", \"label\": "),
              std::string::npos);
    EXPECT_NE(manifest.find("{\"src\": \"screenshots/web-wide.png\", \"sizes\": \"1280x720\", "
                            "\"type\": \"image/png\", \"form_factor\": \"wide\", \"label\": "),
              std::string::npos);
    EXPECT_NE(manifest.find("\"start_url\": \"./\""), std::string::npos);
    // The window's panel colour, from the table.
    const std::string panel = HexColour(layout::kPanelColour);
    EXPECT_NE(manifest.find("\"background_color\": \"" + panel + "\""), std::string::npos);
    EXPECT_NE(manifest.find("\"theme_color\": \"" + panel + "\""), std::string::npos);
    // One size cannot fill both screenshot entries, so the builder throws.
    EXPECT_THROW(Manifest(std::vector<PictureSize>{narrow}), std::invalid_argument);
}

TEST(PngSize, ReadsTheHeaderOfAPngAndNothingElse) {
    // The explicit length of 16 keeps the zero bytes, at which a plain C string would end: 8 bytes
    // of signature, 4 of chunk length and 4 of chunk name.
    const std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    const auto png = [&header](std::string_view size) {
        return header + std::string(size) + "\x08\x06";
    };
    // Width and height are four bytes each, highest first: 0x02d0 is 2 * 256 + 208 = 720, and
    // 0x0500 is 1280.
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\x02\xd0\0\0\x05\0", 8))),
              (PictureSize{720, 1280}));
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\0\x01\0\0\0\x01", 8))), (PictureSize{1, 1}));
    EXPECT_EQ(PngSize(png(std::string_view("\0\0\0\0\0\0\0\x01", 8))), std::nullopt);    // no width
    EXPECT_EQ(PngSize(png(std::string_view("\x80\0\0\0\0\0\0\x01", 8))), std::nullopt);  // absurd
    EXPECT_EQ(PngSize(header), std::nullopt);  // cut short
    // At 33 bytes this is longer than the 26 of the accepted pictures, so it is the wrong
    // signature that must refuse it, not the length.
    EXPECT_EQ(PngSize("\xff\xd8\xff\xe0 a JPEG is no PNG at all....."), std::nullopt);
}

}  // namespace
}  // namespace quindor::web::site
