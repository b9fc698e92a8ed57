#include "DesktopFlow.h"

#include <algorithm>
#include <map>
#include <vector>

#include "PageControls.h"
#include "PageHtml.h"
#include "PageMetrics.h"
#include "TextFormats.h"
#include "Texts.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

struct Flow {
    double marginTop = 0;
    double marginLeft = 0;
    bool startsRow = false;
};

// A label of several lines may reach a pixel below its box: a browser rounds
// each line's height (Firefox draws the four lines of the situation 60 CSS
// pixels high in the table's 59). That pixel moves nothing after it: the
// label is a pixel taller than the table's and ends where the table's does.
bool MayReachBelow(const Control& control) {
    if (control.kind != Kind::Label) {
        return false;
    }
    const std::vector<std::string> texts = layout::WidestTexts(control);
    return std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find(kLineBreak) != std::string::npos;
    });
}

std::map<std::string_view, Flow> Flows() {
    std::vector<std::string_view> containers = {layout::kWindowName};
    for (const Control& control : layout::kControls) {
        if (control.kind == Kind::Frame) {
            containers.push_back(control.name);
        }
    }
    std::map<std::string_view, Flow> flow;
    for (const std::string_view container : containers) {
        std::vector<const Control*> row;
        int rowBottom = 0;
        int aboveRow = 0;
        for (const Control* child : ChildrenInReadingOrder(container)) {
            if (OnBanner(*child)) {
                continue;
            }
            const layout::Rect& r = child->rect;
            // A control whose middle lies below the row starts the next.
            if (!row.empty() && 2 * r.top + r.height >= 2 * rowBottom) {
                aboveRow = rowBottom;
                row.clear();
            }
            // The one before it in the row, but for one it stands in for (a
            // panel shown in the other's place).
            const auto before = std::find_if(row.rbegin(), row.rend(),
                                             [&r](const Control* c) { return c->rect != r; });
            const bool first = before == row.rend();
            flow[child->name] = {
                static_cast<double>(r.top - aboveRow),
                static_cast<double>(first ? r.left : r.left - (*before)->rect.Right()),
                first && aboveRow > 0};
            row.push_back(child);
            rowBottom = std::max(rowBottom, r.Bottom());
        }
    }
    return flow;
}

std::string FlowLength(double pixels) { return pixels == 0 ? "0" : WindowLength(pixels); }

// A control's height on a desktop: a frame's from what it holds; the age
// list's the table's, as a browser's list has one of its own (WebKit's 24
// pixels) and its one line grows nothing; any other's at least the table's.
std::string DesktopHeight(const Control& control) {
    const int height = control.rect.height;
    if (control.kind == Kind::Frame) {
        return FlowHeight(control.name, height);
    }
    if (control.kind == Kind::AgeList) {
        return ";height:" + WindowLength(height);
    }
    if (MayReachBelow(control)) {
        return ";min-height:calc(" + Number(height) + "*var(--u) + 1px)";
    }
    return ";min-height:" + WindowLength(height);
}

const Flow& FlowOf(const Control& control) {
    static const std::map<std::string_view, Flow> flows = Flows();
    return flows.at(control.name);
}

}  // namespace

std::string FlowHeight(std::string_view container, int height) {
    int bottom = 0;
    for (const Control* child : ChildrenInReadingOrder(container)) {
        if (!OnBanner(*child)) {
            bottom = std::max(bottom, child->rect.Bottom());
        }
    }
    return height == bottom ? "" : ";padding-bottom:" + WindowLength(height - bottom);
}

std::string DesktopPlace(const Control& control) {
    const Flow& place = FlowOf(control);
    return "margin:" + FlowLength(place.marginTop) + " 0 " +
           (MayReachBelow(control) ? "-1px " : "0 ") + FlowLength(place.marginLeft) +
           ";width:" + WindowLength(control.rect.width) + DesktopHeight(control);
}

bool StartsRow(const Control& control) { return FlowOf(control).startsRow; }

}  // namespace quindor::web::site
