#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Accessibility.h"
#include "GameState.h"
#include "WindowBehaviour.h"
#include "WindowLayout.h"

namespace quindor {

// The game's one window on Win32: the age panel, the game panel and the link
// labels. Its controls are built from the shared layout table in
// MainFrmLayout.cpp; its window procedure, in MainFrm.cpp, hands each event
// to the shared behaviour and shows what the behaviour asks for.
//
// The controls are all children of the window, as in a dialog template: a
// panel is a group box drawn around its controls, and showing a panel shows
// every control the table puts in it.
class MainFrm : private GameView {
public:
    // Creates the window, hidden, laid out for the dpi of the monitor it opens on.
    // The age panel is shown and the age list has the focus.
    MainFrm(HINSTANCE instance, WindowServices services);
    ~MainFrm() override;
    MainFrm(const MainFrm&) = delete;
    MainFrm& operator=(const MainFrm&) = delete;

    void Show(int showCommand);

    // Hands the address to the shell's default handler (ShellExecuteW "open").
    // Returns the shell's result, above 32 on success; failure shows nothing.
    std::int32_t Link(std::string_view address);

    HWND Handle() const { return window_; }
    // The control of that name in the layout table.
    HWND Control(std::string_view name) const;
    int Dpi() const { return dpi_; }
    const GameState& State() const { return behaviour_.State(); }
    // The cursor shown over the link labels.
    HCURSOR HandCursor() const { return hand_; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // One handler per event.
    void OnCommand(HWND control);
    void OnPaint();
    void OnPrintClient(HDC dc);
    HBRUSH OnControlColour(HDC dc, HWND control);
    bool OnSetCursor(HWND control);
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnActivate(bool active);
    void OnGetMinMaxInfo(MINMAXINFO& limits) const;
    LRESULT OnGetDefaultId();
    void OnClose();
    void OnDestroy();

    // Layout (MainFrmLayout.cpp).
    void BuildControls(HINSTANCE instance);
    // Places the window and every control, and makes fonts and pictures, for dpi_.
    void LayOut();
    void FitFonts();
    void LoadArtwork();
    // The panel colour and the banner, for the part `area` of the client area.
    void PaintBackground(HDC dc, const RECT& area) const;
    void PaintBehind(HDC dc, HWND control) const;
    void ShowPanel(std::string_view panel, bool shown);
    void Focus(HWND control);

    // What the behaviour asks of the window.
    int ChosenAgePosition() override;
    void ShowAgePanel() override;
    void ShowGamePanel() override;
    void ShowYear(const std::string& year) override;
    void ShowSituation(const std::string& situation) override;
    void ShowStatus(const std::string& status) override;
    void Announce(const std::string& news) override;
    void ShowReminder(const std::string& title, const std::string& text) override;
    std::optional<bool> AskYesNo(const std::string& title, const std::string& text) override;
    void ShowFatal(const std::string& title, const std::string& text) override;

    WindowBehaviour behaviour_;
    win32::Accessibility accessibility_;
    HWND window_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    // In the order of layout::kControls.
    std::array<HWND, layout::kControls.size()> controls_{};
    std::array<HFONT, layout::kControls.size()> fonts_{};
    HBRUSH panelBrush_ = nullptr;
    HBITMAP banner_ = nullptr;
    HCURSOR hand_ = nullptr;
    HICON smallIcon_ = nullptr;
    HICON largeIcon_ = nullptr;
    HWND lastFocus_ = nullptr;  // given back the focus when the window is activated
    SIZE windowSize_{};         // the one size the window takes, at dpi_
};

// The services of the real program. The yield dispatches the pending messages,
// with dialog keyboard handling (Tab, Enter, Space) for the game window, and returns.
YieldToUi DispatchPendingMessages();
// Dispatches messages until the game window is closed; returns the exit status.
int RunMessageLoop();
EndProcess ExitImmediately();

}  // namespace quindor
