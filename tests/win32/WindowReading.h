#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace quindor::testing {

// What a window says as a screen reader or a test reads it in its own process.

// The window's text.
inline std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The name of the window's class.
inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

}  // namespace quindor::testing
