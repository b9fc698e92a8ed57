#pragma once

#include <string>
#include <string_view>

#include "WideText.h"
#include "WindowLayout.h"

namespace quindor::win32 {

// A control's id is its tab index above a base that no system id uses (IDOK,
// IDCANCEL, ... lie below it), so tools outside the program find a control by
// its name through the layout table.
inline constexpr int kFirstControlId = 1000;

inline int ControlId(std::string_view name) {
    return kFirstControlId + static_cast<int>(layout::TabIndex(name));
}

// The game window's class is named as the window is, so tools outside find it by that name.
inline std::wstring WindowClassName() { return Wide(layout::kWindowName); }

}  // namespace quindor::win32
