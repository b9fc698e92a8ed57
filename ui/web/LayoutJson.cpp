#include "LayoutJson.h"

#include "PageMetrics.h"
#include "TextFormats.h"
#include "WindowLayout.h"
#include "WindowTexts.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Frame:
            return "Frame";
        case Kind::Label:
            return "Label";
        case Kind::AgeList:
            return "AgeList";
        case Kind::Button:
            return "Button";
        case Kind::Link:
            return "Link";
    }
    return "";
}

std::string RgbJson(const layout::Rgb& colour) {
    return std::string("[").append(std::to_string(colour.red)) + ", " +
           std::to_string(colour.green) + ", " + std::to_string(colour.blue) + "]";
}

}  // namespace

std::string LayoutJson() {
    std::string json = "{\"window\": {\"name\": " + JsonString(layout::kWindowName) +
                       ", \"width\": " + std::to_string(layout::kClientSize.width) +
                       ", \"height\": " + std::to_string(layout::kClientSize.height) +
                       ", \"caption\": " + JsonString(window::kCaption) +
                       ", \"colour\": " + RgbJson(layout::kPanelColour) + "},\n" +
                       " \"banner\": {\"width\": " + std::to_string(layout::kBannerSize.width) +
                       ", \"height\": " + std::to_string(layout::kBannerSize.height) + "},\n" +
                       " \"pageMargin\": " + std::to_string(kPageMargin) + ",\n \"scales\": [";
    for (const DesktopScale& scale : DesktopScales()) {
        json += std::string(json.back() == '[' ? "" : ", ") +
                "{\"factor\": " + Number(scale.factor) +
                ", \"minWidth\": " + std::to_string(scale.minWidth) +
                ", \"minHeight\": " + std::to_string(scale.minHeight) + "}";
    }
    json += "],\n \"controls\": [";
    bool first = true;
    for (const Control& control : layout::kControls) {
        json += first ? "\n  " : ",\n  ";
        first = false;
        const layout::Rect& r = control.rect;
        json += "{\"name\": " + JsonString(control.name) +
                ", \"kind\": " + JsonString(KindName(control.kind)) +
                ", \"container\": " + JsonString(control.container) +
                ", \"rect\": {\"left\": " + std::to_string(r.left) +
                ", \"top\": " + std::to_string(r.top) + ", \"width\": " + std::to_string(r.width) +
                ", \"height\": " + std::to_string(r.height) + "}" +
                ", \"text\": " + JsonString(control.text) +
                ", \"font\": {\"face\": " + JsonString(control.font.face) +
                ", \"pointSize\": " + Number(control.font.pointSize) +
                ", \"bold\": " + (control.font.bold ? "true" : "false") + "}" +
                ", \"textColour\": ";
        if (control.textColour) {
            json += RgbJson(*control.textColour);
        } else {
            json += "null";
        }
        json += std::string(", \"align\": ") +
                (control.align == layout::Align::Centre ? "\"Centre\"" : "\"Left\"") +
                ", \"address\": " + JsonString(control.address) +
                ", \"takesFocus\": " + (control.takesFocus ? "true" : "false") + "}";
    }
    return json + "\n]}\n";
}

}  // namespace quindor::web::site
