#pragma once

#include <string>
#include <string_view>

#include "WindowLayout.h"

// Where a control lies on a desktop: floated after the one before it in its
// row, its margins the table's gaps, as large as the table says or larger
// where a reader's style spaces its text out; a row starts below the tallest
// control of the row before. So a control that grows pushes those after it
// on and its container grows with it; as the table draws them otherwise.
namespace quindor::web::site {

// A control's place and size on a desktop, as declarations (the banner's
// controls keep their rectangles and are not placed here).
std::string DesktopPlace(const layout::Control& control);
// Whether the control begins a row of its container below the first: it
// clears the floats before it.
bool StartsRow(const layout::Control& control);

// The window's or a frame's room below what floats in it, to the table's
// height, as a declaration ("" where there is none).
std::string FlowHeight(std::string_view container, int height);

}  // namespace quindor::web::site
