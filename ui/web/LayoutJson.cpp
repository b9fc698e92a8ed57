/*
 * Serialises the window's layout constants and control table into one JSON object, written front
 * to back through a single JsonWriter. LayoutJson opens the root and appends the window, banner,
 * margin, scales and controls in turn, handing the same writer to the helpers for colours and
 * controls. One End call closes either an object or an array, so every Begin needs its own End or
 * later values land at the wrong level.
 */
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
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new kind has no case.
    return "";
}

// Fills one value position with [red, green, blue], so the caller must have written the key first.
void WriteRgb(JsonWriter& json, const layout::Rgb& colour) {
    json.BeginArray();
    json.Number(colour.red);
    json.Number(colour.green);
    json.Number(colour.blue);
    json.End();
}

void WriteControl(JsonWriter& json, const Control& control) {
    const layout::Rect& r = control.rect;
    json.BeginObject();
    json.Key("name").String(control.name);
    json.Key("kind").String(KindName(control.kind));
    json.Key("container").String(control.container);
    json.Key("rect").BeginObject();
    json.Key("left").Number(r.left);
    json.Key("top").Number(r.top);
    json.Key("width").Number(r.width);
    json.Key("height").Number(r.height);
    json.End();
    json.Key("text").String(control.text);
    json.Key("font").BeginObject();
    json.Key("face").String(control.font.face);
    json.Key("pointSize").Number(control.font.pointSize);
    json.Key("bold").Bool(control.font.bold);
    json.End();
    // The key is already written here, so both branches must supply exactly one value: a control
    // without its own colour gets null, not a missing key.
    json.Key("textColour");
    if (control.textColour) {
        WriteRgb(json, *control.textColour);
    } else {
        json.Null();
    }
    // Every alignment but Centre comes out as "Left", so a further one would need its own case.
    json.Key("align").String(control.align == layout::Align::Centre ? "Centre" : "Left");
    json.Key("address").String(control.address);
    json.Key("takesFocus").Bool(control.takesFocus);
    json.End();
}

}  // namespace

std::string LayoutJson() {
    JsonWriter json;
    json.BeginObject();
    json.Key("window").BeginObject();
    json.Key("name").String(layout::kWindowName);
    json.Key("width").Number(layout::kClientSize.width);
    json.Key("height").Number(layout::kClientSize.height);
    json.Key("caption").String(window::kCaption);
    json.Key("colour");
    WriteRgb(json, layout::kPanelColour);
    json.End();
    json.Key("banner").BeginObject();
    json.Key("width").Number(layout::kBannerSize.width);
    json.Key("height").Number(layout::kBannerSize.height);
    json.End();
    json.Key("pageMargin").Number(kPageMargin);
    json.Key("scales").BeginArray();
    for (const DesktopScale& scale : DesktopScales()) {
        json.BeginObject();
        json.Key("factor").Number(scale.factor);
        json.Key("minWidth").Number(scale.minWidth);
        json.Key("minHeight").Number(scale.minHeight);
        json.End();
    }
    json.End();
    json.Key("controls").BeginArray();
    for (const Control& control : layout::kControls) {
        WriteControl(json, control);
    }
    json.End();
    json.End();
    return json.Text();
}

}  // namespace quindor::web::site
