#include "LayoutCss.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "DesktopFlow.h"
#include "PageControls.h"
#include "PageMetrics.h"
#include "TextFormats.h"
#include "WebFonts.h"
#include "WindowLayout.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

// CSS rules in the order first given, where rules whose declarations are
// the same are one rule of all their selectors. Each element a list of rules
// is for must take each property from one rule at most, as their order may
// change.
class Rules {
public:
    void Add(const std::string& selector, const std::string& declarations) {
        rules_.emplace_back(selector, declarations);
    }

    std::string Css() const {
        std::vector<std::pair<std::string, std::string>> grouped;
        for (const auto& rule : rules_) {
            const auto same = std::find_if(grouped.begin(), grouped.end(), [&rule](const auto& to) {
                return to.second == rule.second;
            });
            if (same == grouped.end()) {
                grouped.push_back(rule);
            } else {
                same->first.append(",").append(rule.first);
            }
        }
        std::string css;
        for (const auto& [selectors, declarations] : grouped) {
            css.append(selectors).append("{").append(declarations).append("}\n");
        }
        return css;
    }

private:
    std::vector<std::pair<std::string, std::string>> rules_;
};

// The rules of both layouts, and those of each layout alone.
struct LayoutRules {
    Rules both;
    Rules desktop;
    Rules hand;
};

// The CSS selector of a control, and of the room beside it, which has its font.
std::string Selector(const Control& control) {
    const std::string id = std::string("#").append(control.name);
    return HasRoom(control) ? id + "," + id + "~.room" : id;
}

// Both layouts: the window's colours, the banner scaled by the window pixel,
// and the heading on it, which is the window's origin so that the year label
// in it keeps its place on the banner; on a desktop the window's size.
void AddWindowRules(LayoutRules& rules) {
    const layout::Size client = layout::kClientSize;
    const std::string window = std::string("#").append(layout::kWindowName);
    rules.both.Add(window, "background-color:" + Rgb(layout::kPanelColour) +
                               ";background-size:" + WindowLength(layout::kBannerSize.width) + " " +
                               WindowLength(layout::kBannerSize.height) +
                               ";color:" + Rgb(layout::kTextColour));
    rules.both.Add(".heading", "width:" + WindowLength(client.width) +
                                   ";height:" + WindowLength(layout::kBannerSize.height));
    rules.desktop.Add(window, "width:" + WindowLength(client.width) +
                                  FlowHeight(layout::kWindowName, client.height) +
                                  ";overflow:visible");
}

// A control's type and colours, the same in both layouts, in these families.
void AddTypeRules(Rules& both, const Control& control, const std::string& families) {
    const std::string selector = Selector(control);
    const WebFace face = FaceFor(control.font);
    both.Add(selector, "font-family:" + families + ";font-weight:" + std::to_string(face.weight));
    if (control.textColour) {
        both.Add(selector, "color:" + Rgb(*control.textColour));
    }
    if (control.kind == Kind::Frame) {
        both.Add(selector, "background-color:" + Rgb(layout::kPanelColour));
    }
    // The alignment where it is not the element's own: a button centres its text.
    const bool centred = control.align == layout::Align::Centre;
    if (centred != (control.kind == Kind::Button)) {
        both.Add(selector, std::string("text-align:") + (centred ? "center" : "left"));
    }
}

// A control's place and text size: on a desktop the table's rectangle in
// window pixels, in rows of floats, for a hand at least the hand's text size; on the banner the
// same in both.
void AddPlaceRules(LayoutRules& rules, const Control& control) {
    const std::string selector = Selector(control);
    const std::string id = std::string("#").append(control.name);
    const double pixelSize = PointsToPixels(control.font.pointSize);
    const layout::Rect& r = control.rect;
    const std::string geometry = "left:" + WindowLength(r.left) + ";top:" + WindowLength(r.top) +
                                 ";width:" + WindowLength(r.width) +
                                 ";height:" + WindowLength(r.height);
    if (OnBanner(control)) {
        // The year's one line is its label's height: the face's normal line
        // would overflow the label by a few pixels, though the digits fit.
        rules.both.Add(id, geometry + ";font-size:" + WindowLength(pixelSize) +
                               ";line-height:" + WindowLength(r.height));
        return;
    }
    rules.desktop.Add(id, DesktopPlace(control));
    if (StartsRow(control)) {
        rules.desktop.Add(id, "clear:left");
    }
    std::string size = "font-size:" + WindowLength(pixelSize);
    if (control.kind == Kind::Button) {
        size += ";padding:0 " + WindowLength(kButtonPadding) +
                ";border-width:" + WindowLength(kButtonBorder);
    }
    rules.desktop.Add(selector, size);
    rules.hand.Add(selector, "font-size:" + Number(std::max(kHandTextPixels, pixelSize)) + "px");
}

// The larger desktop's factor, for each step (a larger step's rule comes
// later and wins); a desktop's window pixel is the factor's, and a hand's
// layout keeps the factor 1 at any size.
std::string AddScaleSteps(LayoutRules& rules) {
    std::string css;
    for (const DesktopScale& scale : DesktopScales()) {
        css +=
            "@media " + ScaleMedia(scale) + "{\n:root{--scale:" + Number(scale.factor) + "}\n}\n";
    }
    rules.desktop.Add(":root", "--u:calc(var(--scale)*1px)");
    rules.hand.Add(":root", "--scale:1");
    return css;
}

// The rules of both layouts first, then each layout's in its media query.
std::string Css(const LayoutRules& rules, const std::string& steps) {
    return rules.both.Css() + steps + "@media " + DesktopMedia() + "{\n" + rules.desktop.Css() +
           "}\n@media " + HandMedia() + "{\n" + rules.hand.Css() + "}\n";
}

// The first screen's: the window, and what it shows in the system's faces.
std::string FirstScreenCss() {
    LayoutRules rules;
    AddWindowRules(rules);
    for (const Control& control : layout::kControls) {
        if (ShownAtStart(control)) {
            AddTypeRules(rules.both, control, SystemFamilies(FaceFor(control.font)));
            AddPlaceRules(rules, control);
        }
    }
    const std::string steps = AddScaleSteps(rules);
    return Css(rules, steps);
}

// The rest: the hidden panel's controls in their web fonts, and the web
// fonts of what the first screen shows.
std::string LaterCss() {
    LayoutRules rules;
    for (const Control& control : layout::kControls) {
        const std::string families = FontFamilies(FaceFor(control.font));
        if (ShownAtStart(control)) {
            rules.both.Add(Selector(control), "font-family:" + families);
        } else {
            AddTypeRules(rules.both, control, families);
            AddPlaceRules(rules, control);
        }
    }
    return Css(rules, "");
}

}  // namespace

std::string LayoutCss(Part part) {
    return part == Part::FirstScreen ? FirstScreenCss() : LaterCss();
}

}  // namespace quindor::web::site
