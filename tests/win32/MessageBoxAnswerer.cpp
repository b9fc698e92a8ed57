#include "MessageBoxAnswerer.h"

namespace quindor::testing {

namespace {

constexpr UINT kPollMs = 20;
constexpr wchar_t kDialogClass[] = L"#32770";

// The one answerer of this thread, for the timer callback.
MessageBoxAnswerer* current = nullptr;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A visible dialog box of this thread, or nullptr.
HWND OpenBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            if (IsWindowVisible(window) && ClassOf(window) == kDialogClass) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

SeenBox Read(HWND box) {
    SeenBox seen;
    seen.title = TextOf(box);
    seen.owner = GetWindow(box, GW_OWNER);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        const std::wstring kind = ClassOf(child);
        if (_wcsicmp(kind.c_str(), L"Button") == 0) {
            seen.buttons.insert(GetDlgCtrlID(child));
        } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                seen.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            } else if (!TextOf(child).empty()) {
                seen.text = TextOf(child);
            }
        }
    }
    return seen;
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(std::vector<int> answers, DWORD deadlineMs)
    : answers_(std::move(answers)), deadline_(GetTickCount64() + deadlineMs) {
    current = this;
    timer_ = SetTimer(nullptr, 0, kPollMs, &MessageBoxAnswerer::OnTimer);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    KillTimer(nullptr, timer_);
    current = nullptr;
}

void CALLBACK MessageBoxAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current != nullptr) {
        current->Poll();
    }
}

void MessageBoxAnswerer::Poll() {
    const HWND box = OpenBox();
    if (box == nullptr || box == answered_) {
        return;  // none, or the one just answered is still closing
    }
    answered_ = box;
    const bool pastDeadline = GetTickCount64() > deadline_;
    int answer = 0;
    if (!pastDeadline && seen_.size() < answers_.size()) {
        seen_.push_back(Read(box));
        answer = answers_.at(seen_.size() - 1);
    } else {
        if (!pastDeadline) {
            seen_.push_back(Read(box));
        }
        unanswered_ = true;
        answer = GetDlgItem(box, IDNO) != nullptr && IsWindowVisible(GetDlgItem(box, IDNO)) ? IDNO
                                                                                           : IDCANCEL;
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

}  // namespace quindor::testing
