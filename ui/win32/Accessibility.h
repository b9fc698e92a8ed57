#pragma once

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace quindor::win32 {

// What screen readers are told beyond what the controls say of themselves.
// The names and roles are Dynamic Annotation properties (oleacc), which the
// system's accessibility layer reads for Microsoft Active Accessibility and UI
// Automation alike. Failures are silent: the window works without them.
class Accessibility {
public:
    Accessibility();
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // The name a screen reader gives the control instead of its own text.
    void Name(HWND control, std::string_view name);
    // A label that opens `address`: a link, whose value is the address.
    void MarkAsLink(HWND control, std::string_view address);
    // The control's changes are read out as they come, without moving the focus.
    void MarkAsLiveRegion(HWND control);

    // Says the news without moving the focus: as a UI Automation notification
    // of `window` where the system has them (Windows 10 1709 and later), else
    // as a change of the live region `liveRegion`, which shows the news' first part.
    void Announce(HWND window, HWND liveRegion, std::string_view news);

    // Drops the properties set on the window's controls; before they are destroyed.
    void Forget(HWND control);

private:
    IAccPropServices* services_ = nullptr;
    HMODULE automationCore_ = nullptr;
};

}  // namespace quindor::win32
