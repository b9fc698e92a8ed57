#include "Accessibility.h"

#include <initguid.h>
// initguid.h first: the property ids below are defined in this file.
#include <oleacc.h>
#include <oleauto.h>

#include <string>

#include "ApiConversions.h"
#include "WideText.h"

namespace quindor::win32 {

namespace {

// UI Automation's LiveSetting property as an annotation, and its value "polite".
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr int kLiveSettingPolite = 1;

// UiaRaiseNotificationEvent and what it takes (uiautomationcore.dll, Windows 10 1709).
// Looked up at run time, so the program starts on systems without it.
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingMostRecent = 3;
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
constexpr wchar_t kActivity[] = L"Quindor.Year";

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
}

Accessibility::~Accessibility() {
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
    const auto hostProvider = Lookup<HostProviderFromHwnd>(automationCore_, "UiaHostProviderFromHwnd");
    const auto raise = Lookup<RaiseNotificationEvent>(automationCore_, "UiaRaiseNotificationEvent");
    if (hostProvider != nullptr && raise != nullptr) {
        IUnknown* provider = nullptr;
        if (SUCCEEDED(hostProvider(window, &provider))) {
            const std::wstring wide = Wide(news);
            BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
            BSTR activity = SysAllocString(kActivity);
            raise(provider, kNotificationKindActionCompleted, kNotificationProcessingMostRecent,
                  text, activity);
            SysFreeString(activity);
            SysFreeString(text);
            provider->Release();
            return;
        }
    }
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, liveRegion, OBJID_CLIENT, CHILDID_SELF);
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
