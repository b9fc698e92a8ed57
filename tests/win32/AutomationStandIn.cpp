// A stand-in for UI Automation's side of the game's notifications, for the tests
// under Wine, whose uiautomationcore.dll has no UiaRaiseNotificationEvent. Built
// as uiautomationcore.dll and loaded instead of Wine's by the test programs only
// (InstallAutomationStandIn.cpp), it exports the functions the game looks up,
// with the signatures of their public documentation, answers as that
// documentation says, and records each call (AutomationRecords.h) with what UI
// Automation learns from it: the provider's options and window, the kind,
// processing, text and activity, and what the window and its controls say at
// that moment as a screen reader reads them (their window texts and the focus).
#include <windows.h>
// windows.h first: the other Windows headers need its types.
#include <oleauto.h>
#include <uiautomationcore.h>

#include <array>
#include <cstdint>
#include <cwchar>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "ApiConversions.h"
#include "AutomationRecords.h"
#include "ComObject.h"
#include "ControlIds.h"
#include "WideText.h"
#include "WindowLayout.h"
#include "WindowReading.h"

namespace {

using quindor::testing::ClassOf;
using quindor::testing::TextOf;
using quindor::testing::automation::Fields;

// The values of NotificationKind and NotificationProcessing (Windows 10 1709 and
// later), as their documentation names them.
constexpr std::array<const wchar_t*, 5> kKindNames = {
    L"ItemAdded", L"ItemRemoved", L"ActionCompleted", L"ActionAborted", L"Other"};
constexpr std::array<const wchar_t*, 6> kProcessingNames = {
    L"ImportantAll", L"ImportantMostRecent",   L"All",
    L"MostRecent",   L"CurrentThenMostRecent", L"ImportantCurrentThenMostRecent"};

template <std::size_t Size>
std::wstring NameOf(const std::array<const wchar_t*, Size>& names, int value) {
    if (value < 0 || static_cast<std::size_t>(value) >= Size) {
        return L"undocumented " + std::to_wstring(value);
    }
    return names.at(static_cast<std::size_t>(value));
}

// The ProviderOptions flags set, by name, joined with '|'.
std::wstring OptionNames(int options) {
    constexpr std::array<std::pair<int, const wchar_t*>, 9> kNames = {{
        {ProviderOptions_ClientSideProvider, L"ClientSideProvider"},
        {ProviderOptions_ServerSideProvider, L"ServerSideProvider"},
        {ProviderOptions_NonClientAreaProvider, L"NonClientAreaProvider"},
        {ProviderOptions_OverrideProvider, L"OverrideProvider"},
        {ProviderOptions_ProviderOwnsSetFocus, L"ProviderOwnsSetFocus"},
        {ProviderOptions_UseComThreading, L"UseComThreading"},
        {ProviderOptions_RefuseNonClientSupport, L"RefuseNonClientSupport"},
        {ProviderOptions_HasNativeIAccessible, L"HasNativeIAccessible"},
        {ProviderOptions_UseClientCoordinates, L"UseClientCoordinates"},
    }};
    std::wstring names;
    for (const auto& [flag, name] : kNames) {
        if ((options & flag) != 0) {
            names += (names.empty() ? L"" : L"|") + std::wstring(name);
        }
    }
    return names;
}

std::wstring HandleText(HWND window) {
    return std::to_wstring(quindor::win32::IntegerFrom<std::uintptr_t>(window));
}

// What the stand-in holds across calls; the game calls from one thread, the lock
// keeps it right from any.
struct Shared {
    std::mutex lock;
    // The host providers handed out and not yet released.
    std::set<const IRawElementProviderSimple*> hosts;
    // The providers that raised an event, each held until it is disconnected, as
    // UI Automation may hold them for its clients.
    std::set<IRawElementProviderSimple*> held;
};

Shared& State() {
    static Shared state;
    return state;
}

bool IsHost(const IRawElementProviderSimple* provider) {
    const std::lock_guard guard(State().lock);
    return State().hosts.contains(provider);
}

void Write(std::wstring_view call, const Fields& fields) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length =
        GetEnvironmentVariableW(quindor::testing::automation::kRecordVariable, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = quindor::testing::automation::Line(call, fields);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// The host provider of a window, as UiaHostProviderFromHwnd hands it out. Its
// documentation allows it only to be handed back from a provider's
// get_HostRawElementProvider: it answers nothing else.
class HostProvider final
    : public quindor::win32::ComObject<IRawElementProviderSimple, IID_IRawElementProviderSimple> {
public:
    explicit HostProvider(HWND window) : window_(window) {
        const std::lock_guard guard(State().lock);
        State().hosts.insert(this);
    }
    HostProvider(const HostProvider&) = delete;
    HostProvider& operator=(const HostProvider&) = delete;
    HostProvider(HostProvider&&) = delete;
    HostProvider& operator=(HostProvider&&) = delete;
    ~HostProvider() override {
        const std::lock_guard guard(State().lock);
        State().hosts.erase(this);
    }

    HWND Window() const { return window_; }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* /*options*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/,
                                                 IUnknown** /*provider*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID /*property*/,
                                               VARIANT* /*value*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** /*host*/) override {
        return E_NOTIMPL;
    }

private:
    HWND window_;
};

// The window a provider says it belongs to, through its host; null when its
// host is none of this stand-in's.
HWND WindowOf(IRawElementProviderSimple* provider) {
    IRawElementProviderSimple* host = nullptr;
    if (FAILED(provider->get_HostRawElementProvider(&host)) || host == nullptr) {
        return nullptr;
    }
    HWND window = nullptr;
    if (IsHost(host)) {
        window = dynamic_cast<HostProvider*>(host)->Window();
    }
    host->Release();
    return window;
}

// A BSTR's text up to its first NUL, and whether its length prefix agrees: a
// plain string passed as a BSTR has no prefix of its own.
std::pair<std::wstring, bool> TextOfBstr(BSTR text) {
    if (text == nullptr) {
        return {L"", true};
    }
    const std::wstring plain(text);
    return {plain, SysStringLen(text) == plain.size()};
}

// The window and its controls as a screen reader reads them now.
void AddWhatTheWindowShows(HWND window, Fields& fields) {
    fields.emplace_back(L"class", ClassOf(window));
    fields.emplace_back(L"windowShown", IsWindowVisible(window) != FALSE ? L"yes" : L"no");
    std::wstring focus = L"none";
    Fields shown;
    for (const quindor::layout::Control& control : quindor::layout::kControls) {
        const HWND child = GetDlgItem(window, quindor::win32::ControlId(control.name));
        if (child == nullptr) {
            continue;
        }
        const std::wstring name = quindor::win32::Wide(control.name);
        if (child == GetFocus()) {
            focus = name;
        }
        if (IsWindowVisible(child) != FALSE && GetWindowTextLengthW(child) > 0) {
            shown.emplace_back(L"shows." + name, TextOf(child));
        }
    }
    fields.emplace_back(L"focus", focus);
    fields.insert(fields.end(), shown.begin(), shown.end());
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
    if (provider == nullptr) {
        return E_INVALIDARG;
    }
    *provider = nullptr;
    if (IsWindow(window) == FALSE) {
        return E_INVALIDARG;
    }
    *provider = new HostProvider(window);
    return S_OK;
}

// notificationKind and notificationProcessing are the enumerations
// NotificationKind and NotificationProcessing, of the size of an int.
__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int notificationKind,
                              int notificationProcessing, BSTR displayString, BSTR activityId) {
    Fields fields;
    HRESULT result = S_OK;
    HWND window = nullptr;
    if (provider == nullptr) {
        fields.emplace_back(L"provider", L"none");
        result = E_INVALIDARG;
    } else if (IsHost(provider)) {
        // Documented as unable to raise events.
        fields.emplace_back(L"provider", L"host");
        result = E_INVALIDARG;
    } else {
        fields.emplace_back(L"provider", L"own");
        ProviderOptions options{};
        if (SUCCEEDED(provider->get_ProviderOptions(&options))) {
            fields.emplace_back(L"options", OptionNames(options));
        }
        window = WindowOf(provider);
        fields.emplace_back(L"window", window == nullptr ? L"none" : HandleText(window));
        const std::lock_guard guard(State().lock);
        if (State().held.insert(provider).second) {
            provider->AddRef();
        }
    }
    const auto [text, textIsBstr] = TextOfBstr(displayString);
    const auto [activity, activityIsBstr] = TextOfBstr(activityId);
    if (activityId == nullptr) {
        result = E_INVALIDARG;
    }
    fields.emplace_back(L"kind", NameOf(kKindNames, notificationKind));
    fields.emplace_back(L"processing", NameOf(kProcessingNames, notificationProcessing));
    fields.emplace_back(L"text", text);
    fields.emplace_back(L"activity", activity);
    fields.emplace_back(L"strings", textIsBstr && activityIsBstr ? L"BSTR" : L"not BSTR");
    if (window != nullptr) {
        AddWhatTheWindowShows(window, fields);
    }
    fields.emplace_back(L"result", SUCCEEDED(result) ? L"S_OK" : L"E_INVALIDARG");
    Write(L"notification", fields);
    return result;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple* provider) {
    if (provider == nullptr) {
        Write(L"disconnect", {{L"provider", L"none"}, {L"result", L"E_INVALIDARG"}});
        return E_INVALIDARG;
    }
    // Documented: releasing is an outbound call, which a sent message may not make.
    if ((InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_REPLIED)) == ISMEX_SEND) {
        Write(L"disconnect", {{L"provider", IsHost(provider) ? L"host" : L"own"},
                              {L"result", L"RPC_E_CANTCALLOUT_ININPUTSYNCCALL"}});
        return RPC_E_CANTCALLOUT_ININPUTSYNCCALL;
    }
    bool held = false;
    {
        const std::lock_guard guard(State().lock);
        held = State().held.erase(provider) > 0;
    }
    Write(L"disconnect", {{L"provider", IsHost(provider) ? L"host" : L"own"},
                          {L"released", held ? L"yes" : L"no"},
                          {L"result", L"S_OK"}});
    if (held) {
        provider->Release();
    }
    return S_OK;
}

}  // extern "C"
