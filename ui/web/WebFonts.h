#pragma once

#include <string>
#include <string_view>

#include "WindowLayout.h"

// The page's fonts: the web faces that stand in for the table's, the
// families the style names, and what the font step needs to subset and fit
// them.
namespace quindor::web::site {

// The web font that stands in for a table font: the family the page declares
// and its weight.
struct WebFace {
    std::string_view family;
    int weight = 400;
    std::string_view source;  // the font file the face is made from, by the font step's key
    friend bool operator==(const WebFace&, const WebFace&) = default;
};
// The face of the page's own texts: the boxes, the ended page, error reports.
inline constexpr WebFace kDialogFace{"Quindor Dialog", 400, "dialog"};
WebFace FaceFor(const layout::Font& font);

// The system's faces behind a web font: the table's face, the desktop's
// stand-in for it where installed, and the generic family. The first frame
// draws with these alone, before the web fonts are declared: a fresh renderer
// asks the browser about each family it meets and waits for the answer, also
// for a web font named before its face is declared, which no one has.
std::string SystemFamilies(const WebFace& face);
// The CSS font-family list: the web font first, then the table's face and the
// desktop's stand-in where installed.
std::string FontFamilies(const WebFace& face);
std::string FontFamilies(const layout::Font& font);

// What the font step needs: each face's characters and file, and each
// control's lines with the room they have, to fit the sizes.
std::string FontsJson();

}  // namespace quindor::web::site
