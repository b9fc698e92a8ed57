/*
 * Watches the current thread for a visible dialog box, copies what it shows and posts a button
 * press to it. The constructor starts a timer on a window of its own; each tick goes through
 * OnTimer to Poll, which gets a box from OpenBox, has Read record it and then answers. Ticks
 * arrive only while the thread dispatches messages, so the answerer has to be created on the
 * thread that opens the boxes, before they open.
 */
#include "MessageBoxAnswerer.h"

#include "ApiConversions.h"

namespace quindor::testing {

namespace {

constexpr UINT kPollMs = 20;
constexpr UINT_PTR kTimerId = 1;
constexpr wchar_t kDialogClass[] = L"#32770";

// The buffer size counts the terminating null, the returned length does not: a title of 5
// characters gets a buffer of 6 and is cut back to 5.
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
    // The callback captures nothing, so the address of found travels in the LPARAM. Returning
    // FALSE ends the enumeration at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            if (IsWindowVisible(window) && ClassOf(window) == kDialogClass) {
                *win32::PointerFrom<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        win32::IntegerFrom<LPARAM>(&found));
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
            // Icon and message are both Static controls, told apart by the type bits of their
            // style.
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                seen.icon = win32::PointerFrom<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            } else if (!TextOf(child).empty()) {
                seen.text = TextOf(child);
            }
        }
    }
    return seen;
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(std::vector<int> answers, DWORD deadlineMs)
    : answers_(std::move(answers)),
      window_(CreateWindowExW(0, L"Message", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr)),
      deadline_(GetTickCount64() + deadlineMs) {
    // The window keeps this object's address, so the object must stay in place until the
    // destructor has destroyed the window.
    SetWindowLongPtrW(window_, GWLP_USERDATA, win32::IntegerFrom<LONG_PTR>(this));
    SetTimer(window_, kTimerId, kPollMs, &MessageBoxAnswerer::OnTimer);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    KillTimer(window_, kTimerId);
    DestroyWindow(window_);
}

void CALLBACK MessageBoxAnswerer::OnTimer(HWND window, UINT, UINT_PTR, DWORD) {
    win32::PointerFrom<MessageBoxAnswerer*>(GetWindowLongPtrW(window, GWLP_USERDATA))->Poll();
}

void MessageBoxAnswerer::Poll() {
    const HWND box = OpenBox();
    if (box == nullptr || box == answered_) {
        return;  // none, or the one just answered is still closing
    }
    // Set before answering, so a later tick that still finds this box neither records nor answers
    // it again.
    answered_ = box;
    const bool pastDeadline = GetTickCount64() > deadline_;
    int answer = 0;
    if (!pastDeadline && seen_.size() < answers_.size()) {
        seen_.push_back(Read(box));
        // The box is already in seen_, so the first one gives size 1 and takes answer 0.
        answer = answers_.at(seen_.size() - 1);
    } else {
        if (!pastDeadline) {
            seen_.push_back(Read(box));
        }
        unanswered_ = true;
        answer = GetDlgItem(box, IDNO) != nullptr && IsWindowVisible(GetDlgItem(box, IDNO)) ? IDNO
                                                                                           : IDCANCEL;
    }
    // Posted rather than sent, so the tick returns before the box handles the press.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 win32::IntegerFrom<LPARAM>(GetDlgItem(box, answer)));
}

}  // namespace quindor::testing
