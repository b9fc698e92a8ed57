#pragma once

#include <string_view>

#include "WindowLayout.h"

// What the table's controls are on the page, for its HTML and its style alike.
namespace quindor::web::site {

// The panel the window hides at start (the game panel): the first screen
// needs none of its rules.
inline constexpr std::string_view kHiddenAtStart = layout::names::kGamePanel;

// Whether the control is shown when the page starts: not in the panel hidden then.
bool ShownAtStart(const layout::Control& control);

// A control of the window's own that lies on the banner: in both layouts it
// keeps its place on the picture, scaled with it.
bool OnBanner(const layout::Control& control);

// A label the game fills: beside it lie the widest texts it can show, which
// keep its room where the layout is not fixed.
bool HasRoom(const layout::Control& control);

}  // namespace quindor::web::site
