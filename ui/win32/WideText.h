#pragma once

#include <string>
#include <string_view>

namespace quindor::win32 {

// The game's texts are Latin-1; Windows' wide calls take UTF-16.
inline std::wstring Wide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

}  // namespace quindor::win32
