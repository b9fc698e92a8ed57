#include "PageMetrics.h"

#include <cmath>

#include "TextFormats.h"

namespace quindor::web::site {

namespace {

// A desktop's display scales above 100 %, and the share of the viewport's
// width the window may take at one of them: a window at 150 % on a screen
// 1,920 pixels wide, as a desktop draws it there.
constexpr double kDesktopSteps[] = {1.25, 1.5, 1.75, 2};
constexpr double kWindowShareOfWidth = 0.5;

// A desktop pointer (a mouse, or none at all) and a viewport of at least this size.
std::string DesktopWhere(const std::string& size) {
    return "(pointer: fine)" + size + ", (pointer: none)" + size;
}

}  // namespace

std::string WindowLength(double pixels) {
    // To a thousandth of a pixel: finer is no sharper, only longer.
    return "calc(" + Number(std::round(pixels * 1000) / 1000) + "*var(--u))";
}

double PointsToPixels(double points) { return points * 96.0 / 72.0; }

double TextRoom(const layout::Control& control) {
    if (control.kind == layout::Kind::Button) {
        return control.rect.width - 2 * (kButtonBorder + kButtonPadding);
    }
    return control.rect.width;
}

std::string HandMedia() {
    // Narrower than the window by any fraction of a pixel.
    return "(pointer: coarse), (max-width: " + Number(layout::kClientSize.width - 0.02) + "px)";
}

std::string DesktopMedia() {
    return DesktopWhere(" and (min-width: " + std::to_string(layout::kClientSize.width) + "px)");
}

std::vector<DesktopScale> DesktopScales() {
    std::vector<DesktopScale> scales;
    for (const double factor : kDesktopSteps) {
        const double width = factor * layout::kClientSize.width / kWindowShareOfWidth;
        const double height = factor * layout::kClientSize.height + 2 * kPageMargin;
        scales.push_back(
            {factor, static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))});
    }
    return scales;
}

double DesktopFactor(double width, double height) {
    double factor = 1;
    for (const DesktopScale& scale : DesktopScales()) {
        if (width >= scale.minWidth && height >= scale.minHeight) {
            factor = scale.factor;
        }
    }
    return factor;
}

std::string ScaleMedia(const DesktopScale& scale) {
    return "(min-width: " + std::to_string(scale.minWidth) +
           "px) and (min-height: " + std::to_string(scale.minHeight) + "px)";
}

std::string DesktopMedia(const DesktopScale& scale) {
    return DesktopWhere(" and " + ScaleMedia(scale));
}

std::string SharpBannerMedia() {
    return "not all and (max-resolution: 1dppx), " + DesktopMedia(DesktopScales().front());
}

std::string PlainBannerMedia() {
    // One device pixel to the CSS pixel, and no desktop step: a finger's
    // pointer, or a viewport narrower or lower than the first step's by any
    // fraction of a pixel.
    const DesktopScale first = DesktopScales().front();
    const std::string plain = "(max-resolution: 1dppx) and ";
    return plain + "(pointer: coarse), " + plain + "(max-width: " + Number(first.minWidth - 0.02) +
           "px), " + plain + "(max-height: " + Number(first.minHeight - 0.02) + "px)";
}

}  // namespace quindor::web::site
