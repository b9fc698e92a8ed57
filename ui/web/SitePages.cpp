#include "SitePages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "Game.h"
#include "GameState.h"
#include "Texts.h"
#include "WebGame.h"
#include "WebPage.h"
#include "WebTexts.h"
#include "WindowTexts.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

// A button's text keeps this much room from either side: its border and padding.
constexpr double kButtonBorder = 1;
constexpr double kButtonPadding = 5;

constexpr std::string_view kDigits = "0123456789";

// For a hand: no text smaller, and no control a finger presses narrower or
// lower, than these (CSS pixels: the phone platforms' 16-px body text and
// 48-dp targets).
constexpr double kHandTextPixels = 16;
constexpr double kHandTargetPixels = 48;

// A desktop's display scales above 100 %, and the share of the viewport's
// width the window may take at one of them: a window at 150 % on a screen
// 1,920 pixels wide, as a desktop draws it there.
constexpr double kDesktopSteps[] = {1.25, 1.5, 1.75, 2};
constexpr double kWindowShareOfWidth = 0.5;

// The panel the window hides at start (the game panel): the first screen
// needs none of its rules.
constexpr std::string_view kHiddenAtStart = "mainFrame";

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

std::string Rgb(const layout::Rgb& colour) {
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + ")";
}

std::string RgbJson(const layout::Rgb& colour) {
    return "[" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + "]";
}

// The label that names a control: one in the same container whose text is the control's name.
const Control* NamingLabel(const Control& control) {
    if (control.accessibleName.empty()) {
        return nullptr;
    }
    for (const Control& label : layout::kControls) {
        if (label.kind == Kind::Label && label.container == control.container &&
            label.text == control.accessibleName) {
            return &label;
        }
    }
    return nullptr;
}

// The control a label names, if any.
const Control* NamedBy(const Control& label) {
    for (const Control& control : layout::kControls) {
        if (NamingLabel(control) == &label) {
            return &control;
        }
    }
    return nullptr;
}

// A control of the window's own that lies on the banner: in both layouts it
// keeps its place on the picture, scaled with it.
bool OnBanner(const Control& control) {
    return control.container == layout::kWindowName && control.kind != Kind::Frame &&
           control.rect.Bottom() <= layout::kBannerSize.height;
}

// Whether the control is shown when the page starts: not in the panel hidden then.
bool ShownAtStart(const Control& control) {
    for (const Control* at = &control; at->name != layout::kWindowName;) {
        if (at->name == kHiddenAtStart) {
            return false;
        }
        if (at->container == layout::kWindowName) {
            return true;
        }
        at = &layout::Find(at->container);
    }
    return true;
}

// A label the game fills: beside it lie the widest texts it can show, which
// keep its room where the layout is not fixed.
bool HasRoom(const Control& control) {
    return control.kind == Kind::Label && control.text.empty() && !OnBanner(control);
}

// The CSS selector of a control, and of the room beside it, which has its font.
std::string Selector(const Control& control) {
    const std::string id = std::string("#").append(control.name);
    return HasRoom(control) ? id + "," + id + "~.room" : id;
}

void AddCharacters(std::set<char32_t>& characters, std::string_view text) {
    // The texts are ASCII but for what a font step must see as UTF-8: decode it.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (code != '\r' && code != '\n') {
            characters.insert(code);
        }
        i += static_cast<std::size_t>(length);
    }
}

std::string Utf8(const std::set<char32_t>& characters) {
    std::string text;
    for (const char32_t code : characters) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kLineBreak, start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + kLineBreak.size();
    }
}

constexpr WebFace kSans{"Quindor Sans", 400, "sans"};
constexpr WebFace kSansBold{"Quindor Sans", 700, "sans-bold"};
constexpr WebFace kSerif{"Quindor Serif", 400, "serif"};
constexpr WebFace kDialog{"Quindor Dialog", 400, "dialog"};
constexpr WebFace kFaces[] = {kSans, kSansBold, kSerif, kDialog};

// ---- the page ----

std::string Attribute(std::string_view name, std::string_view value) {
    return std::string(" ").append(name) + "=\"" + HtmlEscaped(value) + "\"";
}

std::string Text(std::string_view text) { return HtmlEscaped(ForPage(text)); }

void AppendControl(std::string& html, const Control& control);

void AppendChildren(std::string& html, std::string_view container) {
    for (const Control* child : ChildrenInReadingOrder(container)) {
        AppendControl(html, *child);
    }
}

void AppendControl(std::string& html, const Control& control) {
    const std::string id = Attribute("id", control.name);
    switch (control.kind) {
        case Kind::Frame: {
            html += "<div" + id + " class=\"frame\" role=\"group\"";
            const std::string captionId = std::string(control.name) + "Caption";
            if (!control.text.empty()) {
                html += Attribute("aria-labelledby", captionId);
            } else if (!control.accessibleName.empty()) {
                html += Attribute("aria-label", control.accessibleName);
            }
            // Start-up shows the age panel and hides the game panel.
            if (control.name == kHiddenAtStart) {
                html += " hidden";
            }
            html += ">";
            if (!control.text.empty()) {
                html += "<span" + Attribute("id", captionId) + " class=\"caption\">" +
                        Text(control.text) + "</span>";
            }
            html += "\n";
            AppendChildren(html, control.name);
            html += "</div>\n";
            return;
        }
        case Kind::Label: {
            if (const Control* named = NamedBy(control)) {
                html += "<label" + id + " class=\"label\"" + Attribute("for", named->name) + ">" +
                        Text(control.text) + "</label>\n";
            } else if (control.container == layout::kWindowName) {
                // The label on the banner completes its heading.
                html += "<h1 class=\"heading\"><span class=\"hidden\">" + Text(kHeadingLead) + " " +
                        Text(control.accessibleName) + "</span> <span" + id + " class=\"label\">" +
                        Text(control.text) + "</span></h1>\n";
            } else if (HasRoom(control)) {
                html += "<div class=\"slot\"><div" + id + " class=\"label\">" + Text(control.text) +
                        "</div>";
                for (const std::string& text : layout::WidestTexts(control)) {
                    html +=
                        "<div class=\"label room\" aria-hidden=\"true\">" + Text(text) + "</div>";
                }
                html += "</div>\n";
            } else {
                html += "<div" + id + " class=\"label\">" + Text(control.text) + "</div>\n";
            }
            return;
        }
        case Kind::AgeList: {
            // Nothing is chosen at start; a single-line list chooses its first
            // entry until told otherwise, which the line after it does at once.
            // The browser must not bring back an earlier choice on reload either.
            // No autofocus: the page's inline script gives the list the focus once
            // the page has loaded and is painted, unless the player has put it
            // elsewhere. A focus given while the page loads is not read by a screen
            // reader that reads the loaded page's summary instead (Orca in Chromium).
            html += "<select" + id + " autocomplete=\"off\">";
            for (const std::string& age : layout::AgeEntries()) {
                html += "<option>" + Text(age) + "</option>";
            }
            html += "</select>\n<script>document.getElementById(\"" + std::string(control.name) +
                    "\").selectedIndex=-1</script>\n";
            return;
        }
        case Kind::Button: {
            // No description: a screen reader that reads a focused button's
            // description as it changes would say each year's status line twice,
            // once from it and once in the news.
            html += "<button" + id + " type=\"button\">" + Text(control.text) + "</button>\n";
            return;
        }
        case Kind::Link: {
            html += "<a" + id + " class=\"link\"" + Attribute("href", control.address);
            if (!control.address.starts_with("mailto:")) {
                html += " target=\"_blank\" rel=\"noopener\"";
            }
            html += ">" + Text(control.text) + "</a>\n";
            return;
        }
    }
}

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

std::string FontFile(const WebFace& face) {
    return std::string("fonts/").append(face.source) + ".woff2";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    return json + "\"";
}

std::string Number(double value) {
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

std::string WindowLength(double pixels) {
    // To a thousandth of a pixel: finer is no sharper, only longer.
    return "calc(" + Number(std::round(pixels * 1000) / 1000) + "*var(--u))";
}

double PointsToPixels(double points) { return points * 96.0 / 72.0; }

WebFace FaceFor(const layout::Font& font) {
    if (font.face == "Verdana") {
        return font.bold ? kSansBold : kSans;
    }
    if (font.face == "Times New Roman") {
        return kSerif;
    }
    return kDialog;
}

namespace {

// The system's faces behind a web font: the table's face, the desktop's
// stand-in for it where installed, and the generic family. The first frame
// draws with these alone, before the web fonts are declared: a fresh renderer
// asks the browser about each family it meets and waits for the answer, also
// for a web font named before its face is declared, which no one has.
std::string SystemFamilies(const WebFace& face) {
    if (face.family == kSans.family) {
        return "Verdana,\"DejaVu Sans\",sans-serif";
    }
    if (face.family == kSerif.family) {
        return "\"Times New Roman\",\"Liberation Serif\",serif";
    }
    return "Arial,\"Liberation Sans\",sans-serif";
}

std::string FontFamilies(const WebFace& face) {
    return "\"" + std::string(face.family) + "\"," + SystemFamilies(face);
}

}  // namespace

std::string FontFamilies(const layout::Font& font) { return FontFamilies(FaceFor(font)); }

std::vector<const Control*> ChildrenInReadingOrder(std::string_view container) {
    std::vector<const Control*> children;
    for (const Control& control : layout::kControls) {
        if (control.container == container) {
            children.push_back(&control);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Control* a, const Control* b) { return a->rect.top < b->rect.top; });
    // Rows: a control joins the row above while its height overlaps the row's.
    std::vector<std::vector<const Control*>> rows;
    int rowBottom = 0;
    for (const Control* child : children) {
        if (rows.empty() || child->rect.top >= rowBottom) {
            rows.emplace_back();
            rowBottom = child->rect.Bottom();
        }
        rows.back().push_back(child);
        rowBottom = std::max(rowBottom, child->rect.Bottom());
    }
    std::vector<const Control*> ordered;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Control* a, const Control* b) {
            return a->rect.left < b->rect.left;
        });
        ordered.insert(ordered.end(), row.begin(), row.end());
    }
    return ordered;
}

double TextRoom(const Control& control) {
    if (control.kind == Kind::Button) {
        return control.rect.width - 2 * (kButtonBorder + kButtonPadding);
    }
    return control.rect.width;
}

std::string HandMedia() {
    // Narrower than the window by any fraction of a pixel.
    return "(pointer: coarse), (max-width: " + Number(layout::kClientSize.width - 0.02) + "px)";
}

namespace {

// A desktop pointer (a mouse, or none at all) and a viewport of at least this size.
std::string DesktopWhere(const std::string& size) {
    return "(pointer: fine)" + size + ", (pointer: none)" + size;
}

}  // namespace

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

std::string LayoutCss(Part part) {
    const bool first = part == Part::FirstScreen;
    const layout::Size client = layout::kClientSize;
    const std::string window = std::string("#").append(layout::kWindowName);
    // Both layouts: the window's colours, the banner scaled by the window
    // pixel, and the heading on it, which is the window's origin so that the
    // year label in it keeps its place on the banner.
    Rules both;
    Rules desktop;
    Rules hand;
    if (first) {
        both.Add(window, "background-color:" + Rgb(layout::kPanelColour) +
                             ";background-size:" + WindowLength(layout::kBannerSize.width) + " " +
                             WindowLength(layout::kBannerSize.height) +
                             ";color:" + Rgb(layout::kTextColour));
        both.Add(".heading", "width:" + WindowLength(client.width) +
                                 ";height:" + WindowLength(layout::kBannerSize.height));
        desktop.Add(window, "width:" + WindowLength(client.width) +
                                ";height:" + WindowLength(client.height));
    }
    for (const Control& control : layout::kControls) {
        const std::string selector = Selector(control);
        const WebFace face = FaceFor(control.font);
        if (ShownAtStart(control) != first) {
            // What the first screen shows takes its web font with the rest of the style.
            if (!first) {
                both.Add(selector, "font-family:" + FontFamilies(face));
            }
            continue;
        }
        const std::string id = std::string("#").append(control.name);
        both.Add(selector, "font-family:" + (first ? SystemFamilies(face) : FontFamilies(face)) +
                               ";font-weight:" + std::to_string(face.weight));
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

        const double pixelSize = PointsToPixels(control.font.pointSize);
        const layout::Rect& r = control.rect;
        const std::string geometry =
            "left:" + WindowLength(r.left) + ";top:" + WindowLength(r.top) +
            ";width:" + WindowLength(r.width) + ";height:" + WindowLength(r.height);
        if (OnBanner(control)) {
            // The year's one line is its label's height: the face's normal line
            // would overflow the label by a few pixels, though the digits fit.
            both.Add(id, geometry + ";font-size:" + WindowLength(pixelSize) +
                             ";line-height:" + WindowLength(r.height));
            continue;
        }
        desktop.Add(id, geometry);
        std::string size = "font-size:" + WindowLength(pixelSize);
        if (control.kind == Kind::Button) {
            size += ";padding:0 " + WindowLength(kButtonPadding) +
                    ";border-width:" + WindowLength(kButtonBorder);
        }
        desktop.Add(selector, size);
        hand.Add(selector, "font-size:" + Number(std::max(kHandTextPixels, pixelSize)) + "px");
    }
    std::string css = both.Css();
    if (first) {
        // The larger desktop's factor, for each step (a larger step's rule
        // comes later and wins); a desktop's window pixel is the factor's,
        // and a hand's layout keeps the factor 1 at any size.
        for (const DesktopScale& scale : DesktopScales()) {
            css += "@media " + ScaleMedia(scale) + "{\n:root{--scale:" + Number(scale.factor) +
                   "}\n}\n";
        }
        desktop.Add(":root", "--u:calc(var(--scale)*1px)");
        hand.Add(":root", "--scale:1");
    }
    return css + "@media " + DesktopMedia() + "{\n" + desktop.Css() + "}\n@media " + HandMedia() +
           "{\n" + hand.Css() + "}\n";
}

std::string IndexHtml(std::string_view pageTemplate, std::string_view firstScreenCss) {
    std::string controls;
    AppendChildren(controls, layout::kWindowName);
    // Until the game reports its own error, the fatal box tells of a game that could not load.
    return Fill(pageTemplate, {{"caption", Text(window::kCaption)},
                               {"shortName", Text(kShortName)},
                               {"description", Text(kDescription)},
                               {"panelColour", Rgb(layout::kPanelColour)},
                               {"plainBannerMedia", PlainBannerMedia()},
                               {"sharpBannerMedia", SharpBannerMedia()},
                               {"style", Minified(firstScreenCss)},
                               {"windowName", Text(layout::kWindowName)},
                               {"windowControls", controls},
                               {"endedText", Text(kEndedText)},
                               {"newGameCaption", Text(kNewGameCaption)},
                               {"reminderTitle", Text(ChoiceReminderTitle())},
                               {"reminderText", Text(ChoiceReminderText())},
                               {"okCaption", Text(kOkCaption)},
                               {"winTitle", Text(WinMessageTitle())},
                               {"yesCaption", Text(kYesCaption)},
                               {"noCaption", Text(kNoCaption)},
                               {"fatalTitle", Text(window::kFatalTitle)},
                               {"loadFailedText",
                                Text(std::string(window::kFatalIntro) + "\n\n" + kLoadFailedText)},
                               {"noScriptText", Text(kNoScriptText)}});
}

std::string Minified(std::string_view css) {
    // Outside quoted strings: comments go, and blanks become one space, or
    // none next to what ends or separates a selector, a rule or a value.
    constexpr std::string_view kTight = "{};,>";
    std::string code;
    bool blank = false;
    const auto spaceBefore = [&code, &blank, kTight](char next) {
        if (blank && !code.empty() && kTight.find(code.back()) == std::string_view::npos &&
            code.back() != ':' && code.back() != '\n' &&
            kTight.find(next) == std::string_view::npos) {
            code += ' ';
        }
        blank = false;
    };
    for (std::size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        if (css.substr(i, 2) == "/*") {
            const std::size_t close = css.find("*/", i + 2);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("a style sheet's comment is never closed");
            }
            i = close + 1;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
        } else if (c == '"' || c == '\'') {
            const std::size_t close = css.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("a style sheet's string is never closed");
            }
            spaceBefore(c);
            code.append(css.substr(i, close + 1 - i));
            i = close;
        } else {
            spaceBefore(c);
            // A block's last declaration needs no ';'.
            if (c == '}' && !code.empty() && code.back() == ';') {
                code.pop_back();
            }
            code += c;
            // One rule a line, for a reader of the served file.
            if (c == '}') {
                code += '\n';
            }
        }
    }
    if (!code.empty() && code.back() != '\n') {
        code += '\n';
    }
    return code;
}

PageStyle StyleSheets(std::string_view styleTemplate) {
    const std::string filled =
        Fill(styleTemplate, {{"windowWidth", std::to_string(layout::kClientSize.width)},
                             {"pageMargin", std::to_string(kPageMargin) + "px"},
                             {"desktopMedia", DesktopMedia()},
                             {"scaledMedia", DesktopMedia(DesktopScales().front())},
                             {"handMedia", HandMedia()},
                             {"textSize", Number(kHandTextPixels) + "px"},
                             {"targetSize", Number(kHandTargetPixels) + "px"},
                             {"firstFrameFamilies", SystemFamilies(kDialog)},
                             {"families", FontFamilies(kDialog)}});
    const std::size_t later = filled.find(kLaterRules);
    if (later == std::string::npos || filled.find(kLaterRules, later + 1) != std::string::npos) {
        throw std::invalid_argument("the style template must part its rules once, with " +
                                    std::string(kLaterRules));
    }
    // The template's comments and indents are for its readers, not for every
    // visitor's download.
    return {Minified(filled.substr(0, later) + LayoutCss(Part::FirstScreen)),
            Minified(filled.substr(later) + LayoutCss(Part::Later))};
}

std::string Fill(std::string_view pageTemplate,
                 const std::map<std::string_view, std::string>& values) {
    constexpr std::string_view kOpen = "{{";
    constexpr std::string_view kClose = "}}";
    std::set<std::string_view> unused;
    for (const auto& [name, value] : values) {
        unused.insert(name);
    }
    std::string filled;
    std::size_t at = 0;
    for (std::size_t open = pageTemplate.find(kOpen); open != std::string_view::npos;
         open = pageTemplate.find(kOpen, at)) {
        const std::size_t close = pageTemplate.find(kClose, open);
        if (close == std::string_view::npos) {
            throw std::invalid_argument("a template's \"{{\" is never closed");
        }
        const std::string_view name =
            pageTemplate.substr(open + kOpen.size(), close - open - kOpen.size());
        const auto value = values.find(name);
        if (value == values.end()) {
            throw std::invalid_argument("a template names a value nobody gives: " +
                                        std::string(name));
        }
        unused.erase(name);
        filled.append(pageTemplate.substr(at, open - at)).append(value->second);
        at = close + kClose.size();
    }
    if (!unused.empty()) {
        throw std::invalid_argument("a template leaves out the value " +
                                    std::string(*unused.begin()));
    }
    return filled.append(pageTemplate.substr(at));
}

const std::array<Screenshot, 2> kScreenshots = {{
    {"web-narrow.png", "narrow", kNarrowScreenshotLabel},
    {"web-wide.png", "wide", kWideScreenshotLabel},
}};

std::optional<PictureSize> PngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: length, type, width and height big-endian.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const auto number = [bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        }
        return value;
    };
    const std::uint32_t width = number(16);
    const std::uint32_t height = number(20);
    constexpr std::uint32_t kLargest = 1U << 24;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::string Manifest(std::span<const PictureSize> screenshotSizes) {
    if (screenshotSizes.size() != kScreenshots.size()) {
        throw std::invalid_argument("the manifest needs the size of each of its screenshots");
    }
    const std::string background = "\"#f0f0f0\"";
    std::string icons;
    for (const int size : {192, 512}) {
        const std::string file = "icons/flag-maskable-" + std::to_string(size) + ".png";
        const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
        for (const std::string_view purpose : {"any", "maskable"}) {
            icons += std::string(icons.empty() ? "\n    " : ",\n    ") +
                     "{\"src\": " + JsonString(file) + ", \"sizes\": " + JsonString(sizes) +
                     ", \"type\": \"image/png\", \"purpose\": " + JsonString(purpose) + "}";
        }
    }
    std::string screenshots;
    for (std::size_t i = 0; i < kScreenshots.size(); ++i) {
        const Screenshot& shot = kScreenshots.at(i);
        const PictureSize& size = screenshotSizes[i];
        screenshots +=
            std::string(screenshots.empty() ? "\n    " : ",\n    ") + "{\"src\": " +
            JsonString(std::string(kScreenshotFolder) + "/" + std::string(shot.file)) +
            ", \"sizes\": " +
            JsonString(std::to_string(size.width) + "x" + std::to_string(size.height)) +
            ", \"type\": \"image/png\", \"form_factor\": " + JsonString(shot.formFactor) +
            ", \"label\": " + JsonString(shot.label) + "}";
    }
    return "{\n  \"name\": " + JsonString(window::kCaption) +
           ",\n  \"short_name\": " + JsonString(kShortName) +
           ",\n  \"description\": " + JsonString(kDescription) +
           ",\n  \"lang\": \"en\",\n  \"start_url\": \"./\",\n  \"scope\": \"./\",\n"
           "  \"display\": \"standalone\",\n  \"background_color\": " +
           background + ",\n  \"theme_color\": " + background + ",\n  \"icons\": [" + icons +
           "\n  ],\n  \"screenshots\": [" + screenshots + "\n  ]\n}\n";
}

std::string FontsJson() {
    // Each web face gets the characters of every text drawn in it; the dialog
    // face, which also shows error reports, all of printable ASCII.
    std::vector<std::set<char32_t>> characters(std::size(kFaces));
    const auto charactersOf = [&characters](const WebFace& face) -> std::set<char32_t>& {
        const auto found = std::find(std::begin(kFaces), std::end(kFaces), face);
        return characters.at(static_cast<std::size_t>(found - std::begin(kFaces)));
    };
    for (const Control& control : layout::kControls) {
        std::set<char32_t>& set = charactersOf(FaceFor(control.font));
        for (const std::string& text : layout::WidestTexts(control)) {
            AddCharacters(set, text);
        }
        if (control.kind == Kind::Label || control.kind == Kind::AgeList) {
            AddCharacters(set, kDigits);
        }
    }
    std::set<char32_t>& dialog = charactersOf(kDialog);
    for (char32_t c = ' '; c <= '~'; ++c) {
        dialog.insert(c);
    }

    std::string json = "{\"faces\": [";
    bool firstFace = true;
    for (const WebFace& face : kFaces) {
        json += std::string(firstFace ? "\n  " : ",\n  ") +
                "{\"family\": " + JsonString(face.family) +
                ", \"weight\": " + std::to_string(face.weight) +
                ", \"source\": " + JsonString(face.source) +
                ", \"file\": " + JsonString(FontFile(face)) +
                ", \"text\": " + JsonString(Utf8(charactersOf(face))) + "}";
        firstFace = false;
    }
    json += "\n ],\n \"desktopMedia\": " + JsonString(DesktopMedia()) +
            ",\n \"smallestPixelSize\": " + Number(PointsToPixels(layout::kSmallestPointSize)) +
            ",\n \"fits\": [";
    bool first = true;
    for (const Control& control : layout::kControls) {
        if (control.kind == Kind::AgeList || control.kind == Kind::Frame) {
            continue;
        }
        const WebFace face = FaceFor(control.font);
        json += std::string(first ? "\n  " : ",\n  ") + "{\"id\": " + JsonString(control.name) +
                ", \"source\": " + JsonString(face.source) +
                ", \"pixelSize\": " + Number(PointsToPixels(control.font.pointSize)) +
                ", \"room\": " + Number(TextRoom(control)) + ", \"lines\": [";
        first = false;
        bool firstLine = true;
        for (const std::string& text : layout::WidestTexts(control)) {
            for (const std::string& line : Lines(text)) {
                json += (firstLine ? "" : ", ") + JsonString(line);
                firstLine = false;
            }
        }
        json += "]}";
    }
    return json + "\n ]}\n";
}

}  // namespace quindor::web::site
