#include <windows.h>
// windows.h first: the other Windows headers need its types.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

// As quindor.exe starts: COM for the pictures and the accessibility
// properties, and the common controls of the manifest.
int main(int argc, char** argv) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return EXIT_FAILURE;
    }
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
