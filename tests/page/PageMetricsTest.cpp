// The page's lengths, its desktop steps and the media queries of its layouts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PageMetrics.h"
#include "PageReading.h"
#include "TextFormats.h"
#include "WindowLayout.h"

namespace quindor::web::site {
namespace {

TEST(Lengths, NumbersAreShortestAndPointsBecomeWindowPixels) {
    EXPECT_EQ(Number(381), "381");
    EXPECT_EQ(Number(9.75), "9.75");
    EXPECT_EQ(Number(PointsToPixels(9)), "12");
    EXPECT_EQ(Number(PointsToPixels(23.25)), "31");
    EXPECT_EQ(Number(PointsToPixels(9.75)), "13");
    EXPECT_EQ(WindowLength(603), "calc(603*var(--u))");
}

// A device as a media query sees it.
struct Device {
    std::string pointer;  // "fine", "coarse" or "none"
    double width = 0;
    double height = 0;
    double pixelRatio = 1;
};

// Whether `device` matches a media query list of the forms the page writes:
// queries parted by ", ", each "(feature: value)"s joined by " and ",
// perhaps after "not all and " (which then negates the one feature).
bool Matches(const std::string& list, const Device& device) {
    const auto feature = [&device](const std::string& text) {
        const std::size_t colon = text.find(": ");
        const std::string name = text.substr(1, colon - 1);
        const std::string value = text.substr(colon + 2, text.size() - colon - 3);
        if (name == "pointer") {
            return value == device.pointer;
        }
        const double number = std::stod(value);
        if (name == "min-width") return device.width >= number;
        if (name == "max-width") return device.width <= number;
        if (name == "min-height") return device.height >= number;
        if (name == "max-height") return device.height <= number;
        if (name == "max-resolution") return device.pixelRatio <= number;
        throw std::invalid_argument("a feature the test does not know: " + text);
    };
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(", ", start);
        end = end == std::string::npos ? list.size() : end;
        std::string query = list.substr(start, end - start);
        bool negated = false;
        if (query.rfind("not all and ", 0) == 0) {
            negated = true;
            query.erase(0, 12);
        }
        bool all = true;
        for (std::size_t at = 0; at < query.size();) {
            std::size_t next = query.find(" and ", at);
            next = next == std::string::npos ? query.size() : next;
            all = all && feature(query.substr(at, next - at));
            at = next == query.size() ? next : next + 5;
        }
        if (all != negated) {
            return true;
        }
        start = end + 2;
    }
    return false;
}

TEST(Page, TheBannerIsAskedForAtOnceAndItIsTheOneTheStyleTakes) {
    const std::string html = Page();
    EXPECT_TRUE(Contains(html,
                         "<link rel=\"preload\" as=\"image\" type=\"image/webp\" "
                         "href=\"banner.webp\" media=\"" +
                             PlainBannerMedia() + "\">"));
    EXPECT_TRUE(Contains(html,
                         "<link rel=\"preload\" as=\"image\" type=\"image/webp\" "
                         "href=\"banner@2x.webp\" media=\"" +
                             SharpBannerMedia() + "\">"));
    EXPECT_LT(html.find("rel=\"preload\""), html.find("<style>"));
    // The style takes the @2x banner on a device of more than one pixel to the
    // CSS pixel, and on a desktop drawn larger; the 1x one elsewhere.
    const DesktopScale first = DesktopScales().front();
    const double least = first.minWidth;
    const double lowest = first.minHeight;
    const std::vector<Device> devices = {
        {"fine", 1024, 600, 1},           {"fine", 1920, 1080, 1},
        {"fine", least, lowest, 1},       {"fine", least - 0.5, lowest, 1},
        {"fine", least, lowest - 0.5, 1}, {"none", least, lowest, 1},
        {"fine", 1280, 720, 1.25},        {"fine", 800, 400, 2},
        {"coarse", 360, 640, 3},          {"coarse", 1920, 1080, 1},
        {"coarse", 1024, 768, 1},         {"coarse", 390, 844, 2},
    };
    for (const Device& device : devices) {
        const bool sharp =
            device.pixelRatio > 1 ||
            (device.pointer != "coarse" && DesktopFactor(device.width, device.height) > 1);
        const std::string what = device.pointer + " " + Number(device.width) + " x " +
                                 Number(device.height) + " at " + Number(device.pixelRatio);
        EXPECT_EQ(Matches(SharpBannerMedia(), device), sharp) << what;
        EXPECT_EQ(Matches(PlainBannerMedia(), device), !sharp) << what;
    }
}

}  // namespace
}  // namespace quindor::web::site
