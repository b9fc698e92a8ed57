#include "LayoutJson.h"

#include "JsonWriter.h"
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

void WriteRgb(JsonWriter& json, const layout::Rgb& colour) {
    json.BeginArray().Number(colour.red).Number(colour.green).Number(colour.blue).End();
}

void WriteControl(JsonWriter& json, const Control& control) {
    const layout::Rect& r = control.rect;
    json.BeginObject()
        .Key("name")
        .String(control.name)
        .Key("kind")
        .String(KindName(control.kind))
        .Key("container")
        .String(control.container)
        .Key("rect")
        .BeginObject()
        .Key("left")
        .Number(r.left)
        .Key("top")
        .Number(r.top)
        .Key("width")
        .Number(r.width)
        .Key("height")
        .Number(r.height)
        .End()
        .Key("text")
        .String(control.text)
        .Key("font")
        .BeginObject()
        .Key("face")
        .String(control.font.face)
        .Key("pointSize")
        .Number(control.font.pointSize)
        .Key("bold")
        .Bool(control.font.bold)
        .End()
        .Key("textColour");
    if (control.textColour) {
        WriteRgb(json, *control.textColour);
    } else {
        json.Null();
    }
    json.Key("align")
        .String(control.align == layout::Align::Centre ? "Centre" : "Left")
        .Key("address")
        .String(control.address)
        .Key("takesFocus")
        .Bool(control.takesFocus)
        .End();
}

}  // namespace

std::string LayoutJson() {
    JsonWriter json;
    json.BeginObject()
        .Key("window")
        .BeginObject()
        .Key("name")
        .String(layout::kWindowName)
        .Key("width")
        .Number(layout::kClientSize.width)
        .Key("height")
        .Number(layout::kClientSize.height)
        .Key("caption")
        .String(window::kCaption)
        .Key("colour");
    WriteRgb(json, layout::kPanelColour);
    json.End()
        .Key("banner")
        .BeginObject()
        .Key("width")
        .Number(layout::kBannerSize.width)
        .Key("height")
        .Number(layout::kBannerSize.height)
        .End()
        .Key("pageMargin")
        .Number(kPageMargin)
        .Key("scales")
        .BeginArray();
    for (const DesktopScale& scale : DesktopScales()) {
        json.BeginObject()
            .Key("factor")
            .Number(scale.factor)
            .Key("minWidth")
            .Number(scale.minWidth)
            .Key("minHeight")
            .Number(scale.minHeight)
            .End();
    }
    json.End().Key("controls").BeginArray();
    for (const Control& control : layout::kControls) {
        WriteControl(json, control);
    }
    return json.End().End().Text();
}

}  // namespace quindor::web::site
