// Puts the stand-in for UI Automation (AutomationStandIn.cpp, the uiautomationcore.dll
// built beside this program) in place of Wine's own, in the Wine prefix this
// program runs in, for the programs named only:
//   quindor_install_automation_stand_in PROGRAM.exe...
// The DLL is copied into the system folder, where the game looks UI Automation
// up, and Wine is told to load it rather than its builtin one for each program
// named (HKCU\Software\Wine\AppDefaults\PROGRAM\DllOverrides, uiautomationcore =
// native). Every other program of the prefix keeps Wine's own.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <span>
#include <string>

namespace {

constexpr wchar_t kDll[] = L"uiautomationcore.dll";

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::span<wchar_t*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 2) {
        std::fwprintf(stderr, L"usage: quindor_install_automation_stand_in PROGRAM.exe...\n");
        return 2;
    }
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    std::wstring system(MAX_PATH, L'\0');
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    const std::wstring from = FolderOf(self) + kDll;
    const std::wstring to = system + L"\\" + kDll;
    if (CopyFileW(from.c_str(), to.c_str(), FALSE) == FALSE) {
        std::fwprintf(stderr, L"cannot copy %ls to %ls (error %lu)\n", from.c_str(), to.c_str(),
                      GetLastError());
        return 1;
    }
    for (const wchar_t* program : arguments.subspan(1)) {
        const std::wstring key =
            L"Software\\Wine\\AppDefaults\\" + std::wstring(program) + L"\\DllOverrides";
        constexpr wchar_t kNative[] = L"native";
        const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"uiautomationcore",
                                               REG_SZ, kNative, static_cast<DWORD>(sizeof kNative));
        if (status != ERROR_SUCCESS) {
            std::fwprintf(stderr, L"cannot set HKCU\\%ls (error %ld)\n", key.c_str(), status);
            return 1;
        }
        std::wprintf(L"%ls loads %ls\n", program, to.c_str());
    }
    return 0;
}
