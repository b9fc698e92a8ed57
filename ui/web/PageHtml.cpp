#include "PageHtml.h"

#include <algorithm>

#include "Minifiers.h"
#include "PageControls.h"
#include "PageIds.h"
#include "PageMetrics.h"
#include "PageText.h"
#include "SecurityPolicy.h"
#include "TextFormats.h"
#include "Texts.h"
#include "WebTexts.h"
#include "WindowTexts.h"

namespace quindor::web::site {

namespace {

using layout::Control;
using layout::Kind;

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

void AppendFrame(std::string& html, const Control& control) {
    html += "<div" + Attribute("id", control.name) + " class=\"frame\" role=\"group\"";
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
        html += "<span" + Attribute("id", captionId) + " class=\"caption\">" + Text(control.text) +
                "</span>";
    }
    html += "\n";
    AppendChildren(html, control.name);
    html += "</div>\n";
}

void AppendLabel(std::string& html, const Control& control) {
    const std::string id = Attribute("id", control.name);
    if (const Control* named = NamedBy(control)) {
        html += "<label" + id + " class=\"label\"" + Attribute("for", named->name) + ">" +
                Text(control.text) + "</label>\n";
    } else if (control.container == layout::kWindowName) {
        // The label on the banner completes its heading.
        html += "<h1 class=\"heading\"><span class=\"hidden\">" + Text(kHeadingLead) + " " +
                Text(control.accessibleName) + "</span> <span" + id + " class=\"label\">" +
                Text(control.text) + "</span></h1>\n";
    } else if (HasRoom(control)) {
        html +=
            "<div class=\"slot\"><div" + id + " class=\"label\">" + Text(control.text) + "</div>";
        for (const std::string& text : layout::WidestTexts(control)) {
            html += "<div class=\"label room\" aria-hidden=\"true\">" + Text(text) + "</div>";
        }
        html += "</div>\n";
    } else {
        html += "<div" + id + " class=\"label\">" + Text(control.text) + "</div>\n";
    }
}

void AppendAgeList(std::string& html, const Control& control) {
    // Nothing is chosen at start; a single-line list chooses its first
    // entry until told otherwise, which the line after it does at once.
    // The browser must not bring back an earlier choice on reload either.
    // No autofocus: the page's inline script gives the list the focus once
    // the page has loaded and is painted, unless the player has put it
    // elsewhere. A focus given while the page loads is not read by a screen
    // reader that reads the loaded page's summary instead (Orca in Chromium).
    html += "<select" + Attribute("id", control.name) + " autocomplete=\"off\">";
    for (const std::string& age : layout::AgeEntries()) {
        html += "<option>" + Text(age) + "</option>";
    }
    html += "</select>\n<script>document.getElementById(\"" + std::string(control.name) +
            "\").selectedIndex=-1</script>\n";
}

// No description: a screen reader that reads a focused button's description
// as it changes would say each year's status line twice, once from it and
// once in the news.
void AppendButton(std::string& html, const Control& control) {
    html.append("<button")
        .append(Attribute("id", control.name))
        .append(" type=\"button\">")
        .append(Text(control.text))
        .append("</button>\n");
}

void AppendLink(std::string& html, const Control& control) {
    html.append("<a").append(Attribute("id", control.name)).append(" class=\"link\"");
    html += Attribute("href", control.address);
    if (!control.address.starts_with("mailto:")) {
        html += " target=\"_blank\" rel=\"noopener\"";
    }
    html.append(">").append(Text(control.text)).append("</a>\n");
}

void AppendControl(std::string& html, const Control& control) {
    switch (control.kind) {
        case Kind::Frame:
            return AppendFrame(html, control);
        case Kind::Label:
            return AppendLabel(html, control);
        case Kind::AgeList:
            return AppendAgeList(html, control);
        case Kind::Button:
            return AppendButton(html, control);
        case Kind::Link:
            return AppendLink(html, control);
    }
}

}  // namespace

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

std::string IndexHtml(std::string_view pageTemplate, std::string_view firstScreenCss,
                      std::string_view earlyScript) {
    std::string controls;
    AppendChildren(controls, layout::kWindowName);
    // The page's own script takes its ids once minified: its comments may
    // name their placeholders. Until the game reports its own error, the fatal box tells of a game
    // that could not load.
    return Fill(
        pageTemplate,
        {{"caption", Text(window::kCaption)},
         {"securityPolicy", std::string(kPolicyElement)},
         {"shortName", Text(kShortName)},
         {"description", Text(kDescription)},
         {"panelColour", Rgb(layout::kPanelColour)},
         {"plainBannerMedia", PlainBannerMedia()},
         {"sharpBannerMedia", SharpBannerMedia()},
         {"style", std::string(firstScreenCss)},
         {"earlyScript", Fill(MinifiedScript(earlyScript), {}, PageIds())},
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
         {"loadFailedText", Text(std::string(window::kFatalIntro) + "\n\n" + kLoadFailedText)},
         {"noScriptText", Text(kNoScriptText)}},
        PageIds());
}

}  // namespace quindor::web::site
