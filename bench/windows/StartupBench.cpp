// Start-up of quindor.exe next to the reference window: the time from starting
// a fresh process to its window being visible with its first paint done (the
// process waits for input: WaitForInputIdle), the two programs taking turns.
// Prints the medians, their ratio and the size of each executable.
//   quindor_startup_bench GAME.exe REFERENCE.exe [RUNS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "ApiConversions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Carries the question in and the answer out through the single LPARAM that EnumWindows hands to
// its callback.
struct Found {
    DWORD process = 0;
    bool visible = false;
};

bool HasVisibleWindow(DWORD process) {
    Found found{process};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* wanted = quindor::win32::PointerFrom<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == wanted->process && IsWindowVisible(window)) {
                wanted->visible = true;
                // FALSE ends the enumeration at the first match and makes EnumWindows itself
                // return zero, so the answer is taken from `visible` and not from that return
                // value.
                return FALSE;
            }
            return TRUE;
        },
        quindor::win32::IntegerFrom<LPARAM>(&found));
    return found.visible;
}

// Milliseconds to a visible, painted window that waits for input; -1 on failure.
double StartUp(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // its command line, so it gets the buffer of a local string.
    std::wstring commandLine = L"\"" + program + L"\"";
    const auto start = Clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    // Stays -1 when the deadline passes without a visible window, which the caller reads as
    // failure.
    double elapsed = -1;
    constexpr DWORD kDeadlineMs = 60000;
    while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < kDeadlineMs) {
        // A process can be idle before its window is shown, so both conditions must hold in the
        // same round; otherwise the loop polls again.
        if (WaitForInputIdle(process.hProcess, kDeadlineMs) == 0 &&
            HasVisibleWindow(process.dwProcessId)) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        // The pause keeps the polling from taking processor time from the program being timed, at
        // the cost of about a millisecond or more of resolution.
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    // TerminateProcess only starts the termination. Waiting for the end keeps a dying process from
    // overlapping the next timed start.
    WaitForSingleObject(process.hProcess, kDeadlineMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

// Sorts its own copy, so the caller's order survives. An even count gives the upper middle value:
// of 4 values, index 2, the third smallest. An empty list makes at() throw; wmain passes at least
// one value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return -1;
    }
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::span<wchar_t*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: quindor_startup_bench GAME.exe REFERENCE.exe [RUNS]\n");
        return 2;
    }
    const std::wstring game = arguments[1];
    const std::wstring reference = arguments[2];
    // _wtoi yields 0 for text that is no number, so "abc" and "-3" both end up as one run.
    const int runs = arguments.size() > 3 ? std::max(1, _wtoi(arguments[3])) : 15;
    std::vector<double> gameTimes;
    std::vector<double> referenceTimes;
    StartUp(game);  // warms the file cache and Wine's libraries for both
    StartUp(reference);
    for (int run = 0; run < runs; ++run) {
        const double g = StartUp(game);
        const double r = StartUp(reference);
        if (g < 0 || r < 0) {
            std::fprintf(stderr, "a program did not show its window\n");
            return 1;
        }
        gameTimes.push_back(g);
        referenceTimes.push_back(r);
    }
    const double g = Median(gameTimes);
    const double r = Median(referenceTimes);
    std::printf("start-up to a visible, painted window, median of %d runs each:\n", runs);
    std::printf("  quindor.exe        %8.1f ms\n", g);
    std::printf("  reference window   %8.1f ms\n", r);
    // Above 1 the game is the slower one: 120 ms against 100 ms prints 1.20.
    std::printf("  ratio              %8.2f\n", g / r);
    std::printf("executable size: quindor.exe %lld bytes, reference window %lld bytes\n",
                FileSize(game), FileSize(reference));
    return 0;
}
