#pragma once

#include <string>

// The layout table's rules of the page's style: every control's font and
// colour, and its place in each of the page's two layouts.
namespace quindor::web::site {

// The page's style comes in two parts: the rules its first screen needs (the
// window, the age panel and the links), which the page itself holds so that
// its first frame waits for no file, and the rest (the game panel, the boxes,
// the ended page), the file quindor.css, which the page's script fetches
// after the first frame.
enum class Part { FirstScreen, Later };
// Every control's font and colour, and its place in each layout, for the
// controls of one part; the first screen's also the larger desktop's steps,
// and the later part the web fonts' lists of the controls the first screen
// shows in the system's faces.
std::string LayoutCss(Part part);

}  // namespace quindor::web::site
