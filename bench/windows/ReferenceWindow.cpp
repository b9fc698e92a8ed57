// The least Win32 window that shows what the game's window shows: the same
// banner (decoded the plain way, with WIC, from the same resources), controls,
// texts and fonts in the same places, the same icon and manifest; and nothing
// of the game's own making (no layout table, fitted fonts, accessibility
// properties, hand cursor, panel switching or game logic). The yardstick for
// quindor.exe's start-up (bench/windows/StartupBench.cpp).
#include <windows.h>
// windows.h first: the other Windows headers need its types.
#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>

#include <string>

#include "ApiConversions.h"
#include "resource.h"

namespace {

using quindor::win32::IntegerFrom;
using quindor::win32::PointerFrom;

// Decodes the banner resource into a bitmap that the caller owns. COM must already be initialized
// on this thread, since the WIC factory is a COM object.
HBITMAP LoadBanner() {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(QUINDOR_BANNER_ID), RT_RCDATA);
    // The resource's memory belongs to the loaded module and needs no freeing. The stream below
    // reads it in place, without a copy.
    auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(nullptr, found)));
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    factory->CreateStream(&stream);
    stream->InitializeFromMemory(bytes, SizeofResource(nullptr, found));
    factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    decoder->GetFrame(0, &frame);
    factory->CreateFormatConverter(&converter);
    // Four bytes per pixel in the order blue, green, red, alpha is the layout of the 32-bit bitmap
    // below, so the pixels can be copied straight into it.
    converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                          WICBitmapPaletteTypeCustom);
    UINT width = 0;
    UINT height = 0;
    converter->GetSize(&width, &height);
    BITMAPINFO info{};
    // The negative height asks for rows from the top down, the order in which WIC delivers them.
    // With a positive height the banner would stand on its head.
    info.bmiHeader = {sizeof info.bmiHeader, static_cast<LONG>(width), -static_cast<LONG>(height),
                      1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of 32-bit pixels need no padding, so the stride is just width * 4: 40 bytes for 10
    // pixels. The decoder works on demand, so its objects must live until this copy is done;
    // afterwards the bitmap holds its own pixels.
    converter->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits));
    converter->Release();
    frame->Release();
    decoder->Release();
    stream->Release();
    factory->Release();
    return bitmap;
}

// A negative height sets the size of the characters themselves, not of the line cell with its
// extra leading. The sizes are pixels at 96 dpi: the 9.75 points of a link are 9.75 * 96 / 72 = 13
// pixels.
HFONT Font(const wchar_t* face, int pixels, bool bold = false) {
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, face);
}

// Creates a control at a place in the parent's client area. It is visible only if the style
// includes WS_VISIBLE.
HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y,
           int width, int height, HFONT font) {
    const HWND child = CreateWindowExW(0, kind, text, WS_CHILD | style, x, y, width, height,
                                       parent, nullptr, nullptr, nullptr);
    // A new control uses the system font until it is told otherwise. It does not take ownership of
    // the font, which must outlive its use there.
    SendMessageW(child, WM_SETFONT, IntegerFrom<WPARAM>(font), FALSE);
    return child;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            // The window class has no background brush, so nothing else clears the client area.
            // This must come before the banner, which it would otherwise paint over.
            FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
            const HDC source = CreateCompatibleDC(dc);
            const auto banner = PointerFrom<HBITMAP>(GetWindowLongPtrW(window, GWLP_USERDATA));
            const HGDIOBJ previous = SelectObject(source, banner);
            // The copy is wider than the 603 pixels of the client area; the window's device
            // context clips the rest.
            BitBlt(dc, 0, 0, 720, 85, source, 0, 0, SRCCOPY);
            // A bitmap can be selected into only one device context at a time, so it is taken out
            // again before the context goes, ready for the next paint.
            SelectObject(source, previous);
            DeleteDC(source);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            // Labels draw their text without a background, and the hollow brush leaves what the
            // window painted beneath them. Without this the year label would cover part of the
            // banner with a plain box.
            SetBkMode(PointerFrom<HDC>(wParam), TRANSPARENT);
            return IntegerFrom<LRESULT>(GetStockObject(NULL_BRUSH));
        case WM_DESTROY:
            // Makes GetMessageW return 0, which ends the loop in wWinMain.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Must come before LoadBanner, which creates COM objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);
    const HBITMAP banner = LoadBanner();

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(QUINDOR_ICON_ID));
    windowClass.lpszClassName = L"QuindorReference";
    RegisterClassExW(&windowClass);
    // Without a sizing border or a maximize box the user cannot resize the window, so the fixed
    // positions below hold.
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, 603, 262};
    // Grows the wanted client area of 603 by 262 to the outer size with borders and caption. The
    // left and top edges become negative, so the size is taken as a difference of edges.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window = CreateWindowExW(0, L"QuindorReference",
                                        L"Quindor (feel your real chance to win)", style,
                                        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    // For the window procedure, which paints it; the window is still hidden.
    SetWindowLongPtrW(window, GWLP_USERDATA, IntegerFrom<LONG_PTR>(banner));

    const HFONT dialog = Font(L"MS Shell Dlg", 11);
    const HFONT label = Font(L"Verdana", 12);
    const HFONT link = Font(L"Verdana", 13, true);
    Child(window, L"STATIC", L"", WS_VISIBLE, 381, 43, 97, 33, Font(L"Times New Roman", 31));
    // The controls from here to the situation label lack WS_VISIBLE: they are created, and so cost
    // their share of the start, but stay hidden. The group boxes are not parents of what they
    // frame, so all positions are relative to the window.
    Child(window, L"BUTTON", L"", BS_GROUPBOX, 3, 85, 596, 162, dialog);
    Child(window, L"BUTTON",
          L"Please pay virtual $64 and participate in the USA Green Card lottery. Good Luck :)",
          WS_TABSTOP, 89, 171, 415, 21, dialog);
    Child(window, L"BUTTON", L"Status", BS_GROUPBOX, 12, 200, 577, 35, dialog);
    Child(window, L"STATIC", L"", SS_CENTER, 19, 213, 562, 20, label);
    Child(window, L"STATIC", L"", 0, 12, 100, 577, 59, label);
    Child(window, L"BUTTON", L"", WS_VISIBLE | BS_GROUPBOX, 3, 85, 596, 162, dialog);
    // The height of 221 covers the opened list too; the closed box takes its height from the font.
    const HWND ages = Child(window, L"COMBOBOX", L"",
                            WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 321, 156, 44,
                            221, dialog);
    for (int age = 18; age <= 100; ++age) {
        // The combo box copies the text, so the temporary string may die after the call. It does
        // not sort, so the ages stay in counting order.
        SendMessageW(ages, CB_ADDSTRING, 0, IntegerFrom<LPARAM>(std::to_wstring(age).c_str()));
    }
    Child(window, L"STATIC", L"Please select your age:", WS_VISIBLE, 170, 158, 155, 19, label);
    Child(window, L"BUTTON", L"Set", WS_VISIBLE | WS_TABSTOP, 369, 155, 59, 20, dialog);
    Child(window, L"STATIC", L"KORVAL", WS_VISIBLE, 3, 245, 57, 17, link);
    Child(window, L"STATIC", L"Author", WS_VISIBLE, 548, 245, 53, 17, link);

    ShowWindow(window, showCommand);
    // Paints at once instead of waiting for the message loop to find nothing else to do.
    UpdateWindow(window);
    MSG message;
    // Ends on 0 for the quit message and also on -1 for an error, which a plain test for nonzero
    // would take for a message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles the Tab key between the controls marked WS_TABSTOP. A message it has processed
        // must not be dispatched a second time.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
