#include "Accessibility.h"

#include <initguid.h>
// initguid.h first: the property ids below are defined in this file.
#include <oleacc.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <memory>
#include <string>
#include <string_view>

#include "ApiConversions.h"
#include "ComObject.h"
#include "WideText.h"

namespace quindor::win32 {

namespace {

// UI Automation's LiveSetting property as an annotation, and its value "polite".
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr int kLiveSettingPolite = 1;

// How UI Automation is to tell the news (uiautomationcore.h's NotificationKind and
// NotificationProcessing, Windows 10 1709). The news are the outcome of the
// player's own press: ActionCompleted. They are said when the screen reader is
// free, not at once (MostRecent rather than an Important kind): the echo of the
// key the player pressed and, after the win box, the play button taking the
// focus back are not cut off, as with the live region's "polite". And the most
// recent supersedes the others of the same source: after a burst of presses
// the player hears the last year, not a queue of years already past.
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingMostRecent = 3;
// One activity for every news: a new game and a year supersede each other.
constexpr wchar_t kActivity[] = L"Quindor.Year";

// The window as a source of UI Automation events. The host provider that
// UiaHostProviderFromHwnd gives may only be handed back from
// get_HostRawElementProvider, not raise events (its documentation), so the
// notifications come from this provider of the program's own, which adds
// nothing to the window's element: every property and pattern is the window's,
// served by its host.
class NotificationSource final
    : public ComObject<IRawElementProviderSimple, IID_IRawElementProviderSimple> {
public:
    NotificationSource(HWND window, HostProviderFromHwnd hostProvider)
        : window_(window), hostProvider_(hostProvider) {}

    // A server-side provider whose calls UI Automation makes in the apartment
    // that made it: the window's thread.
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/,
                                                 IUnknown** provider) override {
        if (provider == nullptr) {
            return E_POINTER;
        }
        *provider = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID /*property*/, VARIANT* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        VariantInit(value);  // empty: the host's value
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) {
            return E_POINTER;
        }
        return hostProvider_(window_, host);
    }

private:
    HWND window_;
    HostProviderFromHwnd hostProvider_;
};

// A BSTR that is freed at the end of its scope.
using Bstr = std::unique_ptr<OLECHAR, decltype(&SysFreeString)>;
Bstr MakeBstr(std::wstring_view text) {
    return {SysAllocStringLen(text.data(), static_cast<UINT>(text.size())), &SysFreeString};
}

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    return ProcedureFrom<Function>(GetProcAddress(module, name));
}

}  // namespace

Accessibility::Accessibility() {
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, IID_PPV_ARGS_Helper(&services)))) {
        services_ = services;
    }
    automationCore_ = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    hostProvider_ = Lookup<HostProviderFromHwnd>(automationCore_, "UiaHostProviderFromHwnd");
    raiseNotification_ =
        Lookup<RaiseNotificationEvent>(automationCore_, "UiaRaiseNotificationEvent");
    disconnect_ = Lookup<DisconnectProvider>(automationCore_, "UiaDisconnectProvider");
}

// After the window's message loop, never inside a sent message, where
// UiaDisconnectProvider cannot release what UI Automation holds.
Accessibility::~Accessibility() {
    if (notificationSource_ != nullptr) {
        if (disconnect_ != nullptr) {
            disconnect_(notificationSource_);
        }
        notificationSource_->Release();
    }
    if (services_ != nullptr) {
        services_->Release();
    }
    if (automationCore_ != nullptr) {
        FreeLibrary(automationCore_);
    }
}

void Accessibility::Name(HWND control, std::string_view name) {
    if (services_ != nullptr) {
        services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  PROPID_ACC_NAME, Wide(name).c_str());
    }
}

void Accessibility::MarkAsLink(HWND control, std::string_view address) {
    if (services_ == nullptr) {
        return;
    }
    services_->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                           PROPID_ACC_ROLE, Int32Variant(ROLE_SYSTEM_LINK));
    services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              PROPID_ACC_VALUE, Wide(address).c_str());
}

void Accessibility::MarkAsLiveRegion(HWND control) {
    if (services_ != nullptr) {
        services_->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                               kLiveSettingProperty, Int32Variant(kLiveSettingPolite));
    }
}

void Accessibility::Announce(HWND window, HWND liveRegion, std::string_view news) {
    if (IsWindow(window) == FALSE) {
        return;
    }
    if (hostProvider_ == nullptr || raiseNotification_ == nullptr) {
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, liveRegion, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    if (notificationSource_ == nullptr) {
        notificationSource_ = new NotificationSource(window, hostProvider_);
    }
    const Bstr text = MakeBstr(Wide(news));
    const Bstr activity = MakeBstr(kActivity);
    raiseNotification_(notificationSource_, kNotificationKindActionCompleted,
                       kNotificationProcessingMostRecent, text.get(), activity.get());
}

void Accessibility::Forget(HWND control) {
    if (services_ == nullptr) {
        return;
    }
    const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_ROLE, PROPID_ACC_VALUE,
                                     kLiveSettingProperty};
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              properties, static_cast<int>(std::size(properties)));
}

}  // namespace quindor::win32
