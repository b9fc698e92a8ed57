// Reads the game window from outside, as a screen reader or a test robot does:
//   quindor_probe            the window and each control, one line each:
//                            name|visible|left|top|width|height|text
//                            (screen pixels; the age list's text is its chosen
//                            entry; CR LF shown as \n). The window's own line
//                            gives its client area and caption, the line
//                            "frame" the whole window with its title bar.
//   quindor_probe box        each visible message box: box|title|text
//   quindor_probe focus      the window that takes the keys, and its control
//                            with the focus: focus|caption|control (the game's
//                            controls by their names, a box's by their text)
//   quindor_probe pointer    where the pointer is, for the game window:
//                            pointer|x|y|hit (what WM_NCHITTEST answers there;
//                            empty over another window)
// Exits with 3 when the game window is not there.
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

#include "ApiConversions.h"
#include "ControlIds.h"
#include "WindowLayout.h"

namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, quindor::win32::IntegerFrom<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring shown;
    for (const wchar_t c : std::wstring(text)) {
        if (c == L'\r') {
            continue;
        }
        shown += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    }
    return shown;
}

void Print(const char* name, bool visible, const RECT& rect, const std::wstring& text) {
    std::printf("%s|%d|%ld|%ld|%ld|%ld|%ls\n", name, visible ? 1 : 0, rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top, text.c_str());
}

int PrintBoxes() {
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            wchar_t kind[64] = {};
            GetClassNameW(window, kind, 64);
            if (IsWindowVisible(window) && std::wstring(kind) == L"#32770") {
                std::wstring text;
                for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
                     child = GetWindow(child, GW_HWNDNEXT)) {
                    GetClassNameW(child, kind, 64);
                    if (_wcsicmp(kind, L"Static") == 0 && IsWindowVisible(child) &&
                        !TextOf(child).empty()) {
                        text = TextOf(child);
                    }
                }
                std::printf("box|%ls|%ls\n", TextOf(window).c_str(), text.c_str());
            }
            return TRUE;
        },
        0);
    return 0;
}

// The game's control by its name, or any other window by its text.
std::wstring NameOf(HWND game, HWND window) {
    for (const quindor::layout::Control& control : quindor::layout::kControls) {
        if (GetDlgItem(game, quindor::win32::ControlId(control.name)) == window) {
            return quindor::win32::Wide(control.name);
        }
    }
    return TextOf(window);
}

int PrintFocus(HWND game) {
    const HWND active = GetForegroundWindow();
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    std::wstring focused;
    if (active != nullptr && GetGUIThreadInfo(GetWindowThreadProcessId(active, nullptr), &thread) &&
        thread.hwndFocus != nullptr) {
        focused = active == game ? NameOf(game, thread.hwndFocus) : TextOf(thread.hwndFocus);
    }
    std::printf("focus|%ls|%ls\n", active != nullptr ? TextOf(active).c_str() : L"",
                focused.c_str());
    return 0;
}

int PrintPointer(HWND game) {
    POINT at{};
    GetCursorPos(&at);
    std::wstring hit;
    if (game != nullptr && GetAncestor(WindowFromPoint(at), GA_ROOT) == game) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(game, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y), SMTO_ABORTIFHUNG, 5000,
                            &answer);
        hit = std::to_wstring(answer);
    }
    std::printf("pointer|%ld|%ld|%ls\n", at.x, at.y, hit.c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::span<wchar_t*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() > 1 && std::wstring(arguments[1]) == L"box") {
        return PrintBoxes();
    }
    const HWND window = FindWindowW(quindor::win32::WindowClassName().c_str(), nullptr);
    if (arguments.size() > 1 && std::wstring(arguments[1]) == L"focus") {
        return PrintFocus(window);
    }
    if (arguments.size() > 1 && std::wstring(arguments[1]) == L"pointer") {
        return PrintPointer(window);
    }
    if (window == nullptr) {
        std::printf("no game window\n");
        return 3;
    }
    RECT client;
    GetClientRect(window, &client);
    // The corners are mapped as a pair, which MapWindowPoints takes for a rectangle.
    std::array<POINT, 2> corners{{{client.left, client.top}, {client.right, client.bottom}}};
    MapWindowPoints(window, nullptr, corners.data(), static_cast<UINT>(corners.size()));
    client = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    Print("MainFrm", IsWindowVisible(window) != FALSE, client, TextOf(window));
    RECT frame;
    GetWindowRect(window, &frame);
    Print("frame", true, frame, L"");
    for (const quindor::layout::Control& control : quindor::layout::kControls) {
        const HWND child = GetDlgItem(window, quindor::win32::ControlId(control.name));
        RECT rect{};
        GetWindowRect(child, &rect);
        std::wstring text;
        if (control.kind == quindor::layout::Kind::AgeList) {
            text = std::to_wstring(SendMessageW(child, CB_GETCURSEL, 0, 0)) + L":";
        }
        text += TextOf(child);
        Print(std::string(control.name).c_str(), IsWindowVisible(child) != FALSE, rect, text);
    }
    return 0;
}
