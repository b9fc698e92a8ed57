#pragma once

#include "TextFormats.h"

namespace quindor::web::site {

// The ids of the page's elements that its templates and its scripts address,
// by the names they give them there: "{{ageListId}}" is the age list's id.
// Each id is the one the game's C++ names (the table's controls, WebPage.h),
// so that the page, its scripts and the game cannot differ.
const TemplateValues& PageIds();

}  // namespace quindor::web::site
