// The window's controls, built from the shared layout table and laid out for
// the window's dpi, with the fonts fitted to their texts and the names screen
// readers use. The window procedure and the handlers are in MainFrm.cpp.
#include <windows.h>
// windows.h first: commctrl.h needs its types.
#include <commctrl.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApiConversions.h"
#include "Artwork.h"
#include "ControlIds.h"
#include "MainFrm.h"
#include "WideText.h"
#include "WindowTexts.h"
#include "resource.h"

namespace quindor {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// The toolkit's default dialog font: Windows maps it to the system's dialog face.
constexpr wchar_t kDialogFace[] = L"MS Shell Dlg";
constexpr double kPointsPerInch = 72.0;
constexpr double kFitStep = 0.25;  // points
// Per cent of a font's own width.
constexpr int kFullStretch = 100;
constexpr int kStretchStep = 5;
constexpr int kNarrowestStretch = 75;
// Room inside a push button that its caption may not use, per side at 96 dpi:
// the button's edge and its focus rectangle with a pixel of air.
constexpr int kButtonCaptionInset = 5;
constexpr int kButtonEdge = 2;
// A drop-down list's border and the room beside its arrow, per side at 96 dpi.
constexpr int kListEdge = 3;
// A group box's caption starts this far in from its left edge, at 96 dpi.
constexpr int kFrameCaptionInset = 9;
constexpr int kListFittingRounds = 3;
// How far the age list drops down below its closed height, at 96 dpi.
constexpr int kDroppedListHeight = 200;

const wchar_t* WindowClassOf(layout::Kind kind) {
    switch (kind) {
        case layout::Kind::Frame:
        case layout::Kind::Button:
            return WC_BUTTONW;
        case layout::Kind::Label:
        case layout::Kind::Link:
            return WC_STATICW;
        case layout::Kind::AgeList:
            return WC_COMBOBOXW;
    }
    throw std::logic_error("unknown kind of control");
}

// Where `control` lies in the client area of `window`. The corners are mapped as
// a pair, which MapWindowPoints takes for a rectangle (mirrored windows included).
RECT AreaIn(HWND window, HWND control) {
    RECT area;
    GetWindowRect(control, &area);
    POINT corners[] = {{area.left, area.top}, {area.right, area.bottom}};
    MapWindowPoints(nullptr, window, corners, static_cast<UINT>(std::size(corners)));
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

DWORD StyleOf(const layout::Control& control) {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    const DWORD align = control.align == layout::Align::Centre ? SS_CENTER : SS_LEFT;
    switch (control.kind) {
        case layout::Kind::Frame:
            return kChild | BS_GROUPBOX;
        case layout::Kind::Label:
            return kChild | align | SS_NOPREFIX;
        case layout::Kind::Link:
            return kChild | align | SS_NOPREFIX | SS_NOTIFY;
        case layout::Kind::AgeList:
            return kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        case layout::Kind::Button:
            return kChild | WS_TABSTOP | BS_PUSHBUTTON;
    }
    throw std::logic_error("unknown kind of control");
}

// The control's rectangle in the window's client area at 96 dpi: its own
// rectangle moved by those of the frames that hold it.
layout::Rect InWindow(const layout::Control& control) {
    layout::Rect rect = control.rect;
    for (std::string_view container = control.container; container != layout::kWindowName;) {
        const layout::Control& frame = layout::Find(container);
        rect.left += frame.rect.left;
        rect.top += frame.rect.top;
        container = frame.container;
    }
    return rect;
}

bool IsIn(const layout::Control& control, std::string_view panel) {
    for (const layout::Control* part = &control;; part = &layout::Find(part->container)) {
        if (part->name == panel) {
            return true;
        }
        if (part->container == layout::kWindowName) {
            return false;
        }
    }
}

// `width` is the average character width, 0 for the face's own.
HFONT MakeFont(const layout::Font& font, double pointSize, int dpi, int width = 0) {
    const std::wstring face = font.face.empty() ? std::wstring(kDialogFace) : win32::Wide(font.face);
    return CreateFontW(-static_cast<int>(std::lround(pointSize * dpi / kPointsPerInch)), width, 0, 0,
                       font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// The room in which the control shows its text, in pixels at `dpi`.
SIZE TextRoom(const layout::Control& control, int dpi) {
    const layout::Rect rect = layout::Scaled(control.rect, dpi);
    const auto scaled = [dpi](int length) { return layout::Scaled(length, dpi); };
    switch (control.kind) {
        case layout::Kind::Label:
        case layout::Kind::Link:
            return {rect.width, rect.height};
        case layout::Kind::Button:
            return {rect.width - 2 * scaled(kButtonCaptionInset),
                    rect.height - 2 * scaled(kButtonEdge)};
        case layout::Kind::AgeList:
            return {rect.width - GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi)) -
                        2 * scaled(kListEdge),
                    rect.height - 2 * scaled(kListEdge)};
        case layout::Kind::Frame:
            return {rect.width - 2 * scaled(kFrameCaptionInset), rect.height};
    }
    throw std::logic_error("unknown kind of control");
}

// Whether every text is whole in the room at the font selected into `dc`,
// each of its lines unbroken.
bool TextsFit(HDC dc, const std::vector<std::string>& texts, SIZE room) {
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    for (const std::string& text : texts) {
        LONG lines = 0;
        for (std::size_t start = 0; start <= text.size(); ++lines) {
            std::size_t end = text.find(std::string_view("\r\n"), start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::wstring line = win32::Wide(std::string_view(text).substr(start, end - start));
            SIZE extent{};
            GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
            if (extent.cx > room.cx) {
                return false;
            }
            start = end + 2;
        }
        if (lines * metrics.tmHeight > room.cy) {
            return false;
        }
    }
    return true;
}

bool FontFits(HDC dc, HFONT font, const std::vector<std::string>& texts, SIZE room) {
    const HGDIOBJ previous = SelectObject(dc, font);
    const bool fits = TextsFit(dc, texts, room);
    SelectObject(dc, previous);
    return fits;
}

int AverageCharWidth(HDC dc, HFONT font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return metrics.tmAveCharWidth;
}

// The largest font, at most the table's size, at which the control's texts
// fit. The size shrinks in quarter points down to layout::kSmallestPointSize;
// where the texts still do not fit (a face wider than the one asked for), the
// font is condensed instead, down to three quarters of its width. The last
// font tried when nothing fits.
HFONT FittedFont(HDC dc, const layout::Control& control, int dpi) {
    const std::vector<std::string> texts = layout::WidestTexts(control);
    const SIZE room = TextRoom(control, dpi);
    double size = control.font.pointSize;
    HFONT font = MakeFont(control.font, size, dpi);
    while (!FontFits(dc, font, texts, room) && size - kFitStep >= layout::kSmallestPointSize) {
        DeleteObject(font);
        size -= kFitStep;
        font = MakeFont(control.font, size, dpi);
    }
    const int naturalWidth = AverageCharWidth(dc, font);
    for (int stretch = kFullStretch - kStretchStep;
         stretch >= kNarrowestStretch && !FontFits(dc, font, texts, room);
         stretch -= kStretchStep) {
        DeleteObject(font);
        font = MakeFont(control.font, size, dpi,
                        static_cast<int>(std::lround(naturalWidth * stretch / 100.0)));
    }
    return font;
}

}  // namespace

void MainFrm::BuildControls(HINSTANCE instance) {
    const std::wstring className = win32::WindowClassName();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainFrm::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(QUINDOR_ICON_ID));
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register the window class");
    }
    panelBrush_ = CreateSolidBrush(
        RGB(layout::kPanelColour.red, layout::kPanelColour.green, layout::kPanelColour.blue));

    // Sized once its dpi is known.
    CreateWindowExW(0, className.c_str(), win32::Wide(window::kCaption).c_str(), kWindowStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("cannot create the game window");
    }
    dpi_ = static_cast<int>(GetDpiForWindow(window_));

    // Created in tab order, so the z-order, which the dialog keyboard handling
    // follows, is the table's.
    for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
        const layout::Control& control = layout::kControls.at(index);
        const HWND created = CreateWindowExW(
            0, WindowClassOf(control.kind), win32::Wide(control.text).c_str(), StyleOf(control), 0,
            0, 0, 0, window_,
            win32::PointerFrom<HMENU>(static_cast<INT_PTR>(win32::ControlId(control.name))),
            instance, nullptr);
        if (created == nullptr) {
            throw std::runtime_error("cannot create the control " + std::string(control.name));
        }
        controls_.at(index) = created;
        if (!control.accessibleName.empty()) {
            accessibility_.Name(created, control.accessibleName);
        }
        if (control.kind == layout::Kind::Link) {
            accessibility_.MarkAsLink(created, control.address);
        }
    }
    for (const std::string& age : layout::AgeEntries()) {
        SendMessageW(Control("ageCombo"), CB_ADDSTRING, 0,
                     win32::IntegerFrom<LPARAM>(win32::Wide(age).c_str()));
    }
    SendMessageW(Control("ageCombo"), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    accessibility_.MarkAsLiveRegion(Control("statusLabel"));
    LayOut();
}

void MainFrm::LayOut() {
    RECT frame{0, 0, layout::Scaled(layout::kClientSize.width, dpi_),
               layout::Scaled(layout::kClientSize.height, dpi_)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, static_cast<UINT>(dpi_));
    windowSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    SetWindowPos(window_, nullptr, 0, 0, windowSize_.cx, windowSize_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // Where the title bar is drawn for another dpi than the window's (Wine), the
    // client area comes out another size: the frame is sized again around it.
    RECT client;
    GetClientRect(window_, &client);
    windowSize_.cx += layout::Scaled(layout::kClientSize.width, dpi_) - client.right;
    windowSize_.cy += layout::Scaled(layout::kClientSize.height, dpi_) - client.bottom;
    SetWindowPos(window_, nullptr, 0, 0, windowSize_.cx, windowSize_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);

    FitFonts();
    for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
        const layout::Control& control = layout::kControls.at(index);
        const layout::Rect rect = layout::Scaled(InWindow(control), dpi_);
        const int height = control.kind == layout::Kind::AgeList
                               ? rect.height + layout::Scaled(kDroppedListHeight, dpi_)
                               : rect.height;
        SetWindowPos(controls_.at(index), nullptr, rect.left, rect.top, rect.width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(controls_.at(index), WM_SETFONT, win32::IntegerFrom<WPARAM>(fonts_.at(index)),
                     FALSE);
    }

    // The closed list is as high as the table says: its selection field makes
    // up the rest. The field's height is corrected by what the list's height
    // lacks, as read back: the height a list reports for its field is not the
    // one it takes (Wine's differs by two pixels).
    const HWND ageCombo = Control("ageCombo");
    const int wanted = layout::Scaled(layout::Find("ageCombo").rect.height, dpi_);
    auto field = static_cast<int>(
        SendMessageW(ageCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int round = 0; round < kListFittingRounds; ++round) {
        RECT closed;
        GetWindowRect(ageCombo, &closed);
        const int height = closed.bottom - closed.top;
        if (height == wanted) {
            break;
        }
        field += wanted - height;
        SendMessageW(ageCombo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    LoadArtwork();
}

void MainFrm::FitFonts() {
    const HDC dc = GetDC(window_);
    for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
        const HFONT fitted = FittedFont(dc, layout::kControls.at(index), dpi_);
        if (fonts_.at(index) != nullptr) {
            SendMessageW(controls_.at(index), WM_SETFONT, win32::IntegerFrom<WPARAM>(fitted),
                         FALSE);
            DeleteObject(fonts_.at(index));
        }
        fonts_.at(index) = fitted;
    }
    ReleaseDC(window_, dc);
}

void MainFrm::LoadArtwork() {
    DeleteObject(banner_);
    banner_ = win32::LoadBanner(dpi_);
    const HCURSOR hand = win32::LoadHandCursor(dpi_);
    DestroyCursor(hand_);
    hand_ = hand;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto icon = [&](int metric) {
        const int side = GetSystemMetricsForDpi(metric, static_cast<UINT>(dpi_));
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(QUINDOR_ICON_ID),
                                             IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    };
    const HICON small = icon(SM_CXSMICON);
    const HICON large = icon(SM_CXICON);
    SendMessageW(window_, WM_SETICON, ICON_SMALL, win32::IntegerFrom<LPARAM>(small));
    SendMessageW(window_, WM_SETICON, ICON_BIG, win32::IntegerFrom<LPARAM>(large));
    DestroyIcon(smallIcon_);
    DestroyIcon(largeIcon_);
    smallIcon_ = small;
    largeIcon_ = large;
}

// The banner is drawn unscaled where its picture is made for the dpi, and
// scaled to the banner's size at the window's dpi where it is not; the part
// beyond the window's right edge is cut off.
void MainFrm::PaintBackground(HDC dc, const RECT& area) const {
    FillRect(dc, &area, panelBrush_);
    if (banner_ == nullptr) {
        return;
    }
    BITMAP picture{};
    GetObjectW(banner_, sizeof picture, &picture);
    const int width = layout::Scaled(layout::kBannerSize.width, dpi_);
    const int height = layout::Scaled(layout::kBannerSize.height, dpi_);
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, banner_);
    if (picture.bmWidth == width && picture.bmHeight == height) {
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, width, height, source, 0, 0, picture.bmWidth, picture.bmHeight,
                   SRCCOPY);
    }
    SelectObject(source, previous);
    DeleteDC(source);
}

// What a transparent control shows through: the window's background and the
// frames it lies on (a link label lies on a panel's bottom edge).
void MainFrm::PaintBehind(HDC dc, HWND control) const {
    const RECT area = AreaIn(window_, control);
    POINT origin;
    OffsetViewportOrgEx(dc, -area.left, -area.top, &origin);
    PaintBackground(dc, area);
    for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
        const HWND frame = controls_.at(index);
        const RECT frameArea = AreaIn(window_, frame);
        RECT overlap;
        if (layout::kControls.at(index).kind != layout::Kind::Frame || !IsWindowVisible(frame) ||
            !IntersectRect(&overlap, &area, &frameArea)) {
            continue;
        }
        SetViewportOrgEx(dc, origin.x + frameArea.left - area.left,
                         origin.y + frameArea.top - area.top, nullptr);
        SendMessageW(frame, WM_PRINTCLIENT, win32::IntegerFrom<WPARAM>(dc), PRF_CLIENT);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

void MainFrm::ShowPanel(std::string_view panel, bool shown) {
    for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
        if (IsIn(layout::kControls.at(index), panel)) {
            ShowWindow(controls_.at(index), shown ? SW_SHOWNA : SW_HIDE);
        }
    }
}

void MainFrm::Focus(HWND control) {
    lastFocus_ = control;
    if (IsWindowVisible(window_)) {
        SetFocus(control);
    }
}

}  // namespace quindor
