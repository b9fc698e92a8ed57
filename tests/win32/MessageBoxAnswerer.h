#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace quindor::testing {

// What a message box showed before it was answered.
struct SeenBox {
    std::wstring title;
    std::wstring text;
    HICON icon = nullptr;  // none when the box shows no icon
    std::set<int> buttons;  // IDOK, IDYES, IDNO, ...
    HWND owner = nullptr;
};

// Answers the message boxes this thread opens, one answer each, in order, from
// a timer that the boxes' own modal loops run. A box beyond the answers,
// or any box still open when the deadline has passed, is closed with its
// cancel button (No for a Yes/No box) and noted, so no test hangs.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::vector<int> answers, DWORD deadlineMs = 30000);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const std::vector<SeenBox>& Seen() const { return seen_; }
    bool Unanswered() const { return unanswered_; }

private:
    static void CALLBACK OnTimer(HWND window, UINT, UINT_PTR, DWORD);
    void Poll();

    std::vector<int> answers_;
    std::vector<SeenBox> seen_;
    // A message-only window that holds the timer and, in its user data, this
    // answerer: the timer's callback gets the window and finds the answerer there.
    HWND window_ = nullptr;
    ULONGLONG deadline_;
    bool unanswered_ = false;
    HWND answered_ = nullptr;
};

}  // namespace quindor::testing
