// The window procedure and the handlers: each player event goes to the shared
// behaviour, and what the behaviour asks to show is shown here. The controls
// are built in MainFrmLayout.cpp.
#include "MainFrm.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "ApiConversions.h"
#include "ControlIds.h"
#include "WideText.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

// Sends one message on its way, for both the main loop and the yield. GetAncestor finds the
// top-level window, since key messages arrive at the focused control, not at the window around it.
void Dispatch(MSG& message) {
    // The game window is handled as a dialog: Tab moves the focus, Enter and
    // Space press the focused button.
    const HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    // When IsDialogMessageW returns true it has already processed the message, and dispatching it
    // again would handle it twice. A message for the thread, without a window, skips the dialog
    // handling.
    if (root == nullptr || !IsDialogMessageW(root, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The reverse of win32::ControlId: id 1003 gives the table's entry 3. Any id outside the table
// gives nullptr, including the 0 that GetDlgCtrlID returns on failure (index -1000), so callers
// can pass its result on unchecked.
const layout::Control* ControlOf(int id) {
    const int index = id - win32::kFirstControlId;
    if (index < 0 || index >= static_cast<int>(layout::kControls.size())) {
        return nullptr;
    }
    return &layout::kControls.at(static_cast<std::size_t>(index));
}

}  // namespace

// The returned function empties the queue without waiting. It runs inside a handler, so other
// handlers of the window can run, and even close it, before it returns.
YieldToUi DispatchPendingMessages() {
    return [] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // For the message loop, once the running handler has returned.
                PostQuitMessage(static_cast<int>(message.wParam));
                // The quit message has been taken off the queue and posted again; another round of
                // the loop would only fetch it once more.
                return;
            }
            Dispatch(message);
        }
    };
}

int RunMessageLoop() {
    MSG message;
    BOOL got = FALSE;
    // GetMessageW returns 0 for WM_QUIT but -1 on an error, so the test is for more than 0; a
    // plain truth test would loop on the error.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        Dispatch(message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : EXIT_FAILURE;
}

EndProcess ExitImmediately() {
    // No message loop, no destructors: after this call nothing else of the program runs.
    return [](int status) {
        // _Exit does not flush the C streams, so buffered output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(status);
    };
}

MainFrm::MainFrm(HINSTANCE instance, WindowServices services)
    : behaviour_(*this, std::move(services)) {
    // The controls must exist before OnStartUp, because the view methods through which the
    // behaviour shows things look them up. behaviour_ itself is constructed before the frame's
    // other members.
    BuildControls(instance);
    behaviour_.OnStartUp();
}

MainFrm::~MainFrm() {
    // The window goes first, while the fonts, brush and pictures it paints with still exist.
    // DestroyWindow runs OnDestroy before it returns; if the player has closed the window already,
    // window_ is null here.
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    for (HFONT& font : fonts_) {
        DeleteObject(font);
    }
    DeleteObject(banner_);
    DeleteObject(panelBrush_);
    DestroyCursor(hand_);
    DestroyIcon(smallIcon_);
    DestroyIcon(largeIcon_);
}

void MainFrm::Show(int showCommand) {
    // UpdateWindow then paints at once, without waiting for the message loop to start.
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

HWND MainFrm::Control(std::string_view name) const {
    return controls_.at(layout::TabIndex(name));
}

std::int32_t MainFrm::Link(std::string_view address) {
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, win32::Wide(address).c_str(), nullptr,
                                           nullptr, SW_SHOWNORMAL);
    // The shell's result is a number in the guise of a handle, not a module, so it is read back as
    // an integer.
    return static_cast<std::int32_t>(win32::IntegerFrom<INT_PTR>(result));
}

LRESULT CALLBACK MainFrm::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    // The window's creator must pass the frame as the creation parameter. It is stored with the
    // window here, so that later messages find their object, and window_ is set before the
    // creating call returns because handlers already use it during creation.
    if (message == WM_NCCREATE) {
        const auto* creation = win32::PointerFrom<const CREATESTRUCTW*>(lParam);
        auto* frame = static_cast<MainFrm*>(creation->lpCreateParams);
        frame->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, win32::IntegerFrom<LONG_PTR>(frame));
    }
    auto* frame = win32::PointerFrom<MainFrm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE, such as the first WM_GETMINMAXINFO, have no frame yet.
    if (frame == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return frame->OnMessage(message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks leaves it to the system's
// default handling.
LRESULT MainFrm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(win32::PointerFrom<HWND>(lParam));
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT paints the whole background
        case WM_PRINTCLIENT:
            OnPrintClient(win32::PointerFrom<HDC>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (const HBRUSH brush = OnControlColour(win32::PointerFrom<HDC>(wParam),
                                                     win32::PointerFrom<HWND>(lParam))) {
                return win32::IntegerFrom<LRESULT>(brush);
            }
            break;
        case WM_SETCURSOR:
            if (OnSetCursor(win32::PointerFrom<HWND>(wParam))) {
                return TRUE;
            }
            break;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *win32::PointerFrom<const RECT*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // Not passed on to DefWindowProcW, which would put the focus on the window itself
            // instead of a control.
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_SETFOCUS:
            // When the window itself receives the focus, it hands it on to the control that last
            // had it.
            OnActivate(true);
            return 0;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(*win32::PointerFrom<MINMAXINFO*>(lParam));
            return 0;
        case DM_GETDEFID:
            return OnGetDefaultId();
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainFrm::OnCommand(HWND control) {
    // Escape in the dialog handling sends a command for IDCANCEL; without such a control the
    // handle is null, ControlOf gives nullptr and nothing happens. The second test accepts only
    // the very control built for that entry, not another window with the same id.
    const layout::Control* clicked = ControlOf(GetDlgCtrlID(control));
    if (clicked == nullptr || control != controls_.at(layout::TabIndex(clicked->name))) {
        return;
    }
    if (clicked->name == "ageCommand") {
        behaviour_.OnAgeCommandClicked();
    } else if (clicked->name == "play") {
        behaviour_.OnPlayClicked();
    } else if (clicked->kind == layout::Kind::Link) {
        Link(clicked->address);
    }
}

void MainFrm::OnPaint() {
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted; without the pair WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window_, &paint);
    PaintBackground(dc, paint.rcPaint);
    EndPaint(window_, &paint);
}

// Asked to paint into another device context, as for a screenshot of the window.
void MainFrm::OnPrintClient(HDC dc) {
    // The whole client area is painted, as there is no update region to go by here.
    RECT client;
    GetClientRect(window_, &client);
    PaintBackground(dc, client);
}

// Labels are transparent: each paints what lies behind it before its text, so
// a new text never leaves the old one showing.
HBRUSH MainFrm::OnControlColour(HDC dc, HWND control) {
    const layout::Control* coloured = ControlOf(GetDlgCtrlID(control));
    if (coloured == nullptr) {
        return nullptr;
    }
    const layout::Rgb text = coloured->textColour.value_or(layout::kTextColour);
    if (coloured->kind == layout::Kind::Label || coloured->kind == layout::Kind::Link) {
        PaintBehind(dc, control);
        SetTextColor(dc, RGB(text.red, text.green, text.blue));
        SetBkMode(dc, TRANSPARENT);
        // The null brush paints nothing, so the background just drawn by PaintBehind stays. Being
        // a stock object, it needs no deleting.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (coloured->kind != layout::Kind::Frame && coloured->kind != layout::Kind::Button) {
        return nullptr;
    }
    SetTextColor(dc, RGB(text.red, text.green, text.blue));
    // The text's own background must match the brush, or a box of another colour would show behind
    // the letters.
    SetBkColor(dc, RGB(layout::kPanelColour.red, layout::kPanelColour.green,
                       layout::kPanelColour.blue));
    // The system does not delete this brush, so one serves every call until the destructor.
    return panelBrush_;
}

// False leaves the cursor to the default handling: for controls that are not links, and for links
// too when the hand could not be loaded.
bool MainFrm::OnSetCursor(HWND control) {
    const layout::Control* pointed = ControlOf(GetDlgCtrlID(control));
    if (pointed == nullptr || pointed->kind != layout::Kind::Link || hand_ == nullptr) {
        return false;
    }
    SetCursor(hand_);
    return true;
}

void MainFrm::OnDpiChanged(int dpi, const RECT& suggested) {
    // Set before LayOut, which works from dpi_. Only the position of the suggested rectangle is
    // used; the size follows from the layout, so SWP_NOSIZE makes the two zeros count for nothing.
    dpi_ = dpi;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    LayOut();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The focus comes back where it was when the window was last active.
void MainFrm::OnActivate(bool active) {
    if (!active) {
        // A focus outside this window is not recorded, so the control remembered earlier is kept.
        if (const HWND focused = GetFocus(); focused != nullptr && IsChild(window_, focused)) {
            lastFocus_ = focused;
        }
        return;
    }
    // The remembered control may have been hidden since by a change of panel; it then does not get
    // the focus.
    if (lastFocus_ != nullptr && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
    }
}

// The window takes one size, larger than the screen if need be.
void MainFrm::OnGetMinMaxInfo(MINMAXINFO& limits) const {
    // Until a size is known the system's limits stand. Afterwards equal minimum and maximum keep
    // the player from resizing, and the raised maximum lifts the default limit near the screen's
    // size.
    if (windowSize_.cx > 0) {
        limits.ptMinTrackSize = {windowSize_.cx, windowSize_.cy};
        limits.ptMaxTrackSize = limits.ptMinTrackSize;
    }
}

// Asked by the dialog keyboard handling on Enter: the focused button is the default.
LRESULT MainFrm::OnGetDefaultId() {
    const HWND focused = GetFocus();
    const layout::Control* control = ControlOf(GetDlgCtrlID(focused));
    if (focused == nullptr || control == nullptr || control->kind != layout::Kind::Button) {
        return 0;
    }
    // The low word carries the id and the high word DC_HASDEFID; the 0 above says there is no
    // default button, so Enter presses none.
    return MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
}

void MainFrm::OnClose() {
    // The behaviour hears of the closing while the window and its controls still exist.
    behaviour_.OnClose();
    DestroyWindow(window_);
}

void MainFrm::OnDestroy() {
    // WM_DESTROY reaches the window before its children are destroyed, so the control handles are
    // still valid here.
    for (const HWND control : controls_) {
        accessibility_.Forget(control);
    }
    // Tells the destructor that there is no window left to destroy.
    window_ = nullptr;
    PostQuitMessage(EXIT_SUCCESS);
}

int MainFrm::ChosenAgePosition() {
    // Counts from 0; CB_ERR, which is -1, when no age is chosen.
    return static_cast<int>(SendMessageW(Control("ageCombo"), CB_GETCURSEL, 0, 0));
}

void MainFrm::ShowAgePanel() {
    // One panel is hidden before the other appears, so they do not overlap on screen. The focus
    // moves last, when its new control is already visible.
    ShowPanel("mainFrame", false);
    ShowPanel("ageFrame", true);
    Focus(Control("ageCombo"));
}

void MainFrm::ShowGamePanel() {
    ShowPanel("ageFrame", false);
    ShowPanel("mainFrame", true);
    Focus(Control("play"));
}

// The year completes the banner's heading; screen readers hear the heading too.
void MainFrm::ShowYear(const std::string& year) {
    const HWND label = Control("currentYearLabel");
    SetWindowTextW(label, win32::Wide(year).c_str());
    accessibility_.Name(label, std::string(window::kYearName) + ' ' + year);
}

void MainFrm::ShowSituation(const std::string& situation) {
    SetWindowTextW(Control("infoLabel"), win32::Wide(situation).c_str());
}

void MainFrm::ShowStatus(const std::string& status) {
    SetWindowTextW(Control("statusLabel"), win32::Wide(status).c_str());
}

void MainFrm::Announce(const std::string& news) {
    accessibility_.Announce(window_, Control("statusLabel"), news);
}

void MainFrm::ShowReminder(const std::string& title, const std::string& text) {
    // The box is modal but runs its own message loop, so the window still paints and handles
    // messages until the player dismisses it.
    MessageBoxW(window_, win32::Wide(text).c_str(), win32::Wide(title).c_str(), MB_OK);
}

std::optional<bool> MainFrm::AskYesNo(const std::string& title, const std::string& text) {
    // The result always holds a value: true for Yes, false for anything else MessageBoxW returns.
    return MessageBoxW(window_, win32::Wide(text).c_str(), win32::Wide(title).c_str(),
                       MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void MainFrm::ShowFatal(const std::string& title, const std::string& text) {
    // With window_ null, as after OnDestroy, the box simply has no owner.
    MessageBoxW(window_, win32::Wide(text).c_str(), win32::Wide(title).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace quindor
