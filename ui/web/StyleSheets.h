#pragma once

#include <string>
#include <string_view>

// The page's style: its template filled in from the table and parted into
// the first screen's rules and the later ones, each with the layout's rules
// and the font step's, minified.
namespace quindor::web::site {

// The line of the style template that parts its rules.
inline constexpr std::string_view kLaterRules = "/* ---- after the first frame ---- */";
struct PageStyle {
    std::string firstScreen;
    std::string later;
};
// The style template filled in and parted, each part with the layout's rules
// and then the font step's: the first screen with the fitted sizes
// (`fitsCss`), the later part with the faces (`facesCss`). Both parts are
// minified here, and only here: the page and quindor.css hold them as given.
PageStyle StyleSheets(std::string_view styleTemplate, std::string_view fitsCss,
                      std::string_view facesCss);

}  // namespace quindor::web::site
