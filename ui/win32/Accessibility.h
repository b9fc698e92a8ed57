#pragma once

#include <windows.h>
// windows.h first: wtypes.h needs its types.
#include <wtypes.h>

#include <string_view>

struct IAccPropServices;
struct IRawElementProviderSimple;

namespace quindor::win32 {

// The functions of UI Automation (uiautomationcore.dll) that the program calls.
// The enumerations NotificationKind and NotificationProcessing are passed as int.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using DisconnectProvider = HRESULT(WINAPI*)(IRawElementProviderSimple*);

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
    // One object serves one window: the first announcement's.
    void Announce(HWND window, HWND liveRegion, std::string_view news);

    // Drops the properties set on the window's controls; before they are destroyed.
    void Forget(HWND control);

private:
    IAccPropServices* services_ = nullptr;
    HMODULE automationCore_ = nullptr;
    // UI Automation's functions, looked up at run time so that the program
    // starts on systems without them; null where there are none.
    HostProviderFromHwnd hostProvider_ = nullptr;
    RaiseNotificationEvent raiseNotification_ = nullptr;
    DisconnectProvider disconnect_ = nullptr;
    // The window as the source of the notifications, made at the first one.
    IRawElementProviderSimple* notificationSource_ = nullptr;
};

}  // namespace quindor::win32
