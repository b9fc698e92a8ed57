#include <windows.h>
// windows.h first: the other Windows headers need its types.
#include <commctrl.h>
#include <objbase.h>

#include "ClockSeededRandom.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    // The pictures are decoded and the accessibility properties set through COM.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return EXIT_FAILURE;
    }
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);

    quindor::ClockSeededRandom random;
    quindor::LocalCalendarClock clock;
    quindor::MainFrm window(instance, {random, clock, quindor::DispatchPendingMessages(),
                                       quindor::ExitImmediately()});
    window.Show(showCommand);
    return quindor::RunMessageLoop();
}
