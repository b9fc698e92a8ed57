/*
 * Builds the two parts of the page's style from one template. The template is filled in first,
 * then cut at its parting line, and each half gets the layout's rules and after them the font
 * step's, so in the CSS cascade the later ones win where specificity is equal. Minifying comes
 * last.
 */
#include "StyleSheets.h"

#include <stdexcept>

#include "LayoutCss.h"
#include "Minifiers.h"
#include "PageMetrics.h"
#include "TextFormats.h"
#include "WebFonts.h"
#include "WindowLayout.h"

namespace quindor::web::site {

PageStyle StyleSheets(std::string_view styleTemplate, std::string_view fitsCss,
                      std::string_view facesCss) {
    // Fill throws unless the template uses each of these names at least once. The list of scales
    // must not be empty; its first entry is the smallest step.
    const std::string filled =
        Fill(styleTemplate, {{"windowWidth", std::to_string(layout::kClientSize.width)},
                             {"pageMargin", std::to_string(kPageMargin) + "px"},
                             {"desktopMedia", DesktopMedia()},
                             {"scaledMedia", DesktopMedia(DesktopScales().front())},
                             {"handMedia", HandMedia()},
                             {"textSize", Number(kHandTextPixels) + "px"},
                             {"targetSize", Number(kHandTargetPixels) + "px"},
                             {"firstFrameFamilies", SystemFamilies(kDialogFace)},
                             {"families", FontFamilies(kDialogFace)},
                             {"panelColour", HexColour(layout::kPanelColour)}});
    // The parting line is itself a CSS comment, so it must be found before Minified strips
    // comments.
    const std::size_t later = filled.find(kLaterRules);
    if (later == std::string::npos || filled.find(kLaterRules, later + 1) != std::string::npos) {
        throw std::invalid_argument("the style template must part its rules once, with " +
                                    std::string(kLaterRules));
    }
    // The template's comments and indents are for its readers, not for every
    // visitor's download.
    return {Minified(filled.substr(0, later) + LayoutCss(Part::FirstScreen) + std::string(fitsCss)),
            Minified(filled.substr(later) + LayoutCss(Part::Later) + std::string(facesCss))};
}

}  // namespace quindor::web::site
