// The Win32 window in-process: its controls against the layout table at 96 and
// 192 dpi, and the whole game played through its controls with scripted draws.
#include <windows.h>
// windows.h first: the other Windows headers need its types.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../core/Fakes.h"
#include "ApiConversions.h"
#include "Artwork.h"
#include "AutomationRecords.h"
#include "ControlIds.h"
#include "MainFrm.h"
#include "MessageBoxAnswerer.h"
#include "WideText.h"
#include "WindowLayout.h"
#include "WindowReading.h"

namespace quindor {
namespace {

using testing::FixedClock;
using testing::MessageBoxAnswerer;
using testing::ClassOf;
using testing::ScriptedRandom;
using testing::SeenBox;
using testing::TextOf;
using win32::IntegerFrom;
using win32::PointerFrom;
using win32::Wide;

// The year the fixed clock gives unless a test hands Make another. Some expected texts spell out
// 2026 and the years after it, so they must change along with this value.
constexpr std::int32_t kYear = 2026;
// The largest float below 1, so the top of a draw from 0 up to but not including 1. As an entrants
// draw it gives 10000000 participants, where 0.0f gives 5000001.
constexpr float kLastDraw = 1.0f - 0x1p-24f;
// The two picks of one year: far apart they lose, equal they win. A lost year that goes on to the
// next takes a third draw for the new entrants, so this pair alone suits tests where the year is
// not advanced.
const std::vector<float> kLosingPicks = {0.0f, kLastDraw};
const std::vector<float> kWinningPicks = {0.5f, 0.5f};
constexpr int kBaseDpi = 96;
constexpr int kDoubleDpi = 192;

// A rectangle of a window in the client coordinates of `parent`. The corners are
// mapped as a pair, which MapWindowPoints takes for a rectangle.
RECT RectIn(HWND window, HWND parent) {
    RECT rect;
    GetWindowRect(window, &rect);
    std::array<POINT, 2> corners{{{rect.left, rect.top}, {rect.right, rect.bottom}}};
    // GetWindowRect answers in screen coordinates, and a null source window tells MapWindowPoints
    // to map from the screen.
    MapWindowPoints(nullptr, parent, corners.data(), static_cast<UINT>(corners.size()));
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A window wired to scripted services. Its yield dispatches messages like the
// real program's and runs an optional hook first.
class Win32Window : public ::testing::Test {
protected:
    void SetUp() override { Make(); }

    void TearDown() override { Close(); }

    // Destroys the window and drops the quit message its end posts, which
    // would end the next message box's modal loop at once.
    void Close() {
        // The window goes before the pump, so that whatever its destruction leaves in the queue is
        // dispatched here and not in the next window's first yield. With no window yet, as in the
        // first Make, this step does nothing.
        window.reset();
        Pump();
        MSG quit;
        // The quit message belongs to the thread and not to the window, so it outlives it. The
        // result is ignored because often there is none to remove.
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    // Can be called again within a test to start over in another year. The old window was built on
    // *clock, so Close has to come before the clock is replaced. calls, endStatus and the scripted
    // draws are not reset and carry over to the new window.
    void Make(std::int32_t year = kYear) {
        Close();
        clock = std::make_unique<FixedClock>(year);
        window = std::make_unique<MainFrm>(
            GetModuleHandleW(nullptr),
            WindowServices{random, *clock,
                           [this] {
                               calls.emplace_back("yield");
                               if (onYield) {
                                   onYield();
                               }
                               // Dispatched after the hook, so a click or close the hook posts is
                               // delivered within this same yield, while the draw that yielded is
                               // still under way. The tests of clicks during a draw rest on this
                               // order.
                               DispatchPendingMessages()();
                           },
                           [this](int status) { endStatus = status; }});
        window->Show(SW_SHOWNORMAL);
        Pump();
    }

    static void Pump() { DispatchPendingMessages()(); }

    HWND Control(const char* name) { return window->Control(name); }
    std::wstring Text(const char* name) { return TextOf(Control(name)); }
    // IsWindowVisible also asks the ancestors, so this is true only while the window itself is
    // shown, as Make leaves it.
    bool Visible(const char* name) { return IsWindowVisible(Control(name)) != FALSE; }

    void ChooseAge(int position) {
        // Positions count from 0 at age 18, so 12 is age 30 and 82 is age 100. The message sets
        // the choice without the CBN_SELCHANGE that a player's own choice sends to the window.
        SendMessageW(Control("ageCombo"), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    }
    // Sent, so it returns only when the click has been handled, with any year it plays and any box
    // it opens. The draws and the box's answers must therefore be ready before the call.
    void Click(const char* name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
    // A click that waits in the queue, as one the player makes during a draw.
    void PostClick(const char* name) { PostMessageW(Control(name), BM_CLICK, 0, 0); }
    // A key pressed on the focused control, through the program's dispatch.
    void Press(WPARAM key) {
        // The focus is read once, so the key-up goes to the control that got the key-down even
        // when the key, such as Tab, moves the focus. Both are posted because a sent message goes
        // straight to the control and passes by the message dispatch.
        const HWND focused = GetFocus();
        PostMessageW(focused, WM_KEYDOWN, key, 1);
        // In a key-up, bit 30 says the key was down before and bit 31 that it is being released;
        // the low word is the repeat count of 1.
        PostMessageW(focused, WM_KEYUP, key, 1 | (1U << 30) | (1U << 31));
        Pump();
    }

    void StartAt(int position, float entrantDraw = 0.5f) {
        ChooseAge(position);
        // The new game draws its entrants while the click is handled, so the draw is scripted
        // first.
        random.Push({entrantDraw});
        Click("ageCommand");
    }

    // Takes two picks, then one entrants draw if another year or a new game follows: three values
    // for a lost year or a win answered Yes, two for a win answered No.
    void PlayYear(const std::vector<float>& picksAndEntrants) {
        random.Push(picksAndEntrants);
        Click("play");
    }

    // Declared before random, which is given its address, so that draws and yields land in one
    // list and their order can be compared.
    std::vector<std::string> calls;  // reseeds, draws and yields, in order
    ScriptedRandom random{{}, &calls};
    std::unique_ptr<FixedClock> clock;
    // TearDown destroys the window while onYield and endStatus below are still alive. The window's
    // services reach both through the fixture, so it must not be left to the members' own
    // destruction, which would take those two first.
    std::unique_ptr<MainFrm> window;
    std::function<void()> onYield;
    // Empty until the window reports an end through its service. A close by the close box leaves
    // it empty, since that ends through the quit message.
    std::optional<int> endStatus;
};

// --- the controls against the layout table -------------------------------------

struct ControlAtDpi {
    std::size_t index;  // in layout::kControls
    int dpi;
};

// GoogleTest finds this by argument lookup and prints the control's name and dpi in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ControlAtDpi& c, std::ostream* os) {
    *os << layout::kControls.at(c.index).name << " at " << c.dpi << " dpi";
}

// The window class and style that make each kind of control.
struct Construction {
    const wchar_t* windowClass;
    // The bits that are compared; under this mask the control's style must equal the value below.
    // A bit in the mask but not in the value must be clear: SS_NOTIFY has to be off for a label
    // and on for a link.
    DWORD styleMask;
    DWORD style;
};

Construction ConstructionOf(layout::Kind kind) {
    switch (kind) {
        case layout::Kind::Frame:
            // Button types are numbers within BS_TYPEMASK and not separate flags, so the whole
            // field is compared; testing single bits could take one type for another.
            return {L"Button", BS_TYPEMASK, BS_GROUPBOX};
        case layout::Kind::Label:
            return {L"Static", SS_NOTIFY, 0};
        case layout::Kind::Link:
            return {L"Static", SS_NOTIFY, SS_NOTIFY};
        case layout::Kind::AgeList:
            // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so
            // as a mask it tells the three kinds apart. CBS_HASSTRINGS is in the mask only, so it
            // must be clear.
            return {L"ComboBox", CBS_DROPDOWNLIST | CBS_HASSTRINGS, CBS_DROPDOWNLIST};
        case layout::Kind::Button:
            return {L"Button", BS_TYPEMASK, BS_PUSHBUTTON};
    }
    return {};
}

class ControlLayout : public Win32Window, public ::testing::WithParamInterface<ControlAtDpi> {
protected:
    void SetUp() override {
        Win32Window::SetUp();
        if (GetParam().dpi != window->Dpi()) {
            // Wine never moves a window to another dpi itself: the message a
            // move to a 200 % monitor brings is sent here.
            RECT suggested{0, 0, 1, 1};
            // The message carries the new dpi in both words of wParam and a suggested window
            // rectangle in lParam. The suggestion of 1 by 1 px is no usable size: the size tests
            // still expect the scaled client area, so the window has to work out its own.
            SendMessageW(window->Handle(), WM_DPICHANGED,
                         MAKEWPARAM(GetParam().dpi, GetParam().dpi),
                         IntegerFrom<LPARAM>(&suggested));
        }
        // After a fatal failure in SetUp GoogleTest skips the test body, so nothing is measured
        // against the table at the wrong dpi.
        ASSERT_EQ(window->Dpi(), GetParam().dpi);
    }
};

TEST_P(ControlLayout, HasItsClassPlaceTextFontAndVisibility) {
    const layout::Control& expected = layout::kControls.at(GetParam().index);
    const int dpi = GetParam().dpi;
    // The name is passed on as a C string through data(), so the names in the table must end in a
    // null, as string literals do. The same holds for the container names below.
    const HWND control = Control(expected.name.data());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), window->Handle()) << "every control is a child of the window";
    EXPECT_EQ(GetDlgCtrlID(control), win32::ControlId(expected.name));

    const Construction make = ConstructionOf(expected.kind);
    // Window class names ignore case in Windows, so the comparison does too.
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), make.windowClass), 0) << ClassOf(control);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & make.styleMask, make.style);
    if (expected.kind == layout::Kind::Label || expected.kind == layout::Kind::Link) {
        // The alignment depends on the table row and not on the kind of control, which is why
        // ConstructionOf leaves it out.
        EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK,
                  expected.align == layout::Align::Centre ? SS_CENTER : SS_LEFT);
    }
    const bool takesFocus = (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0;
    EXPECT_EQ(takesFocus, expected.takesFocus);

    // Its place in its container, at the window's dpi.
    RECT rect = RectIn(control, window->Handle());
    // The table places a control relative to its container, but the real parent is always the
    // window. The container's corner is therefore subtracted by hand, unless the container is the
    // window itself.
    if (expected.container != layout::kWindowName) {
        const RECT container = RectIn(Control(expected.container.data()), window->Handle());
        OffsetRect(&rect, -container.left, -container.top);
    }
    const layout::Rect wanted = layout::Scaled(expected.rect, dpi);
    EXPECT_EQ(rect.left, wanted.left);
    EXPECT_EQ(rect.top, wanted.top);
    EXPECT_EQ(rect.right - rect.left, wanted.width);
    EXPECT_EQ(rect.bottom - rect.top, wanted.height);

    // The text of a drop-down list is its chosen entry, and at the start none is chosen, so there
    // is nothing to hold against the table.
    if (expected.kind != layout::Kind::AgeList) {
        EXPECT_EQ(TextOf(control), Wide(expected.text));
    }

    // The table's font, or the dialog font; shrunk only to fit, never below 8 pt.
    const auto font = PointerFrom<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a control still on the system font, so this also shows that the
    // window gave the control a font of its own.
    ASSERT_NE(font, nullptr);
    LOGFONTW logical{};
    ASSERT_NE(GetObjectW(font, sizeof logical, &logical), 0);
    EXPECT_EQ(std::wstring(logical.lfFaceName),
              expected.font.face.empty() ? std::wstring(L"MS Shell Dlg") : Wide(expected.font.face));
    // A negative lfHeight is the character height in pixels. For example -11 at 96 dpi is 11 * 72
    // / 96 = 8.25 points, so a font of 8 points rounded to whole pixels stays within the half
    // point allowed below. A positive height would come out negative here and fail the lower
    // bound.
    const double points = -logical.lfHeight * 72.0 / dpi;
    EXPECT_LE(points, expected.font.pointSize + 0.5);
    EXPECT_GE(points, layout::kSmallestPointSize - 0.5);
    EXPECT_EQ(logical.lfWeight >= FW_BOLD, expected.font.bold);

    // Every text the control will show is whole in it, as the control draws it.
    const HDC dc = GetDC(control);
    // A window's DC starts with the system font whatever font the control uses, so the control's
    // font has to be selected before anything is measured.
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    for (const std::string& text : layout::WidestTexts(expected)) {
        const std::wstring wide = Wide(text);
        if (expected.kind == layout::Kind::Label || expected.kind == layout::Kind::Link) {
            RECT needed{0, 0, wanted.width, 0};
            // With DT_CALCRECT nothing is drawn: the width stays and the bottom grows to the
            // height needed. A line too wide for the control is wrapped and adds one more line
            // height.
            DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // The lines the text has by its own breaks. A text with one newline must measure two
            // line heights; three would mean that a line was wrapped.
            const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
            EXPECT_EQ(needed.bottom, lines * metrics.tmHeight) << text << ": a line is broken";
            EXPECT_LE(needed.bottom, wanted.height) << text;
        } else if (expected.kind == layout::Kind::Button) {
            SIZE extent{};
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
            // The focus rectangle lies 3 px inside the edge: a pixel of air to spare.
            EXPECT_LE(extent.cx, wanted.width - 2 * layout::Scaled(4, dpi))
                << text << ": the caption reaches the focus rectangle";
            EXPECT_LE(metrics.tmHeight, wanted.height - 2 * layout::Scaled(2, dpi)) << text;
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);

    // At start only the age panel shows.
    bool inGamePanel = false;
    // Walks from the control up through its containers to the window, so a control nested in a
    // frame inside mainFrame counts as part of the game panel, and so does mainFrame itself. The
    // walk ends only if the chain of containers in the table leads to the window's name.
    for (std::string_view part = expected.name; part != layout::kWindowName;
         part = layout::Find(part).container) {
        inGamePanel = inGamePanel || part == "mainFrame";
    }
    EXPECT_EQ(IsWindowVisible(control) != FALSE, !inGamePanel);
}

std::vector<ControlAtDpi> EveryControlAtBothDpis() {
    std::vector<ControlAtDpi> cases;
    for (const int dpi : {kBaseDpi, kDoubleDpi}) {
        // Goes by the table's size, so a new row is tested at both dpis with no change here.
        for (std::size_t index = 0; index < layout::kControls.size(); ++index) {
            cases.push_back({index, dpi});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlLayout, ::testing::ValuesIn(EveryControlAtBothDpis()),
                         [](const auto& info) {
                             // GoogleTest needs test names that are unique and free of spaces and
                             // punctuation, hence names such as playAt192Dpi.
                             return std::string(layout::kControls.at(info.param.index).name) +
                                    "At" + std::to_string(info.param.dpi) + "Dpi";
                         });

// Takes over the move to the wanted dpi from ControlLayout. It is a fixture of its own so that the
// tests of the whole window run once for each dpi and not once for each control; the index in its
// parameters is not used by them.
class WindowAtDpi : public ControlLayout {};

TEST_P(WindowAtDpi, IsFixedSizeWithCaptionIconAndCloseBoxOnly) {
    const HWND frame = window->Handle();
    EXPECT_EQ(ClassOf(frame), L"MainFrm");
    EXPECT_EQ(TextOf(frame), L"Quindor (feel your real chance to win)");
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, layout::Scaled(603, GetParam().dpi));
    EXPECT_EQ(client.bottom, layout::Scaled(262, GetParam().dpi));
    const auto style = static_cast<DWORD>(GetWindowLongW(frame, GWL_STYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked style is compared with the
    // full value; a plain truth test would pass with only one of them set.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU) << "the close box";
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    for (const WPARAM which : {ICON_SMALL, ICON_BIG}) {
        EXPECT_NE(SendMessageW(frame, WM_GETICON, which, 0), 0) << "icon " << which;
    }
}

// The hand over the links only, its hot spot on the finger tip, its picture
// made for the dpi.
TEST_P(WindowAtDpi, PointerIsTheHandOverTheLinksOnly) {
    // Above 144 dpi the picture of double size is expected. At 192 dpi the scale is 2, so the hot
    // spot is at 24, 18 and the picture is 64 px square.
    const int scale = GetParam().dpi > 144 ? 2 : 1;
    const auto cursorOver = [this](const char* name) {
        // Clears the cursor first, so that a hand left over from the call before cannot pass for
        // this one's result.
        SetCursor(nullptr);
        // Asks what the system asks when the pointer moves over the control: wParam is the window
        // under the pointer, lParam the hit-test code and the mouse message. The real pointer does
        // not have to move.
        SendMessageW(Control(name), WM_SETCURSOR, IntegerFrom<WPARAM>(Control(name)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    for (const char* link : {"korvalLabel", "authorLabel"}) {
        const HCURSOR hand = cursorOver(link);
        ASSERT_NE(hand, nullptr) << link;
        EXPECT_EQ(hand, window->HandCursor()) << link;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(hand, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 12u * scale) << link << ": the finger tip";
        EXPECT_EQ(info.yHotspot, 9u * scale) << link;
        BITMAP picture{};
        // A monochrome cursor has no colour bitmap; picture then stays zero and the size checks
        // fail.
        GetObjectW(info.hbmColor, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, 32 * scale);
        EXPECT_EQ(picture.bmHeight, 32 * scale);
        // GetIconInfo makes new copies of both bitmaps, which the caller has to delete. The cursor
        // itself stays with the window.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_NE(cursorOver("Label1"), window->HandCursor());
}

// The banner's top-left pixels are the picture's, unscaled; below it the panel colour.
TEST_P(WindowAtDpi, DrawsTheBannerUnscaledOverThePanelColour) {
    const int dpi = GetParam().dpi;
    RECT client;
    GetClientRect(window->Handle(), &client);
    const HDC screen = GetDC(nullptr);
    const HDC shot = CreateCompatibleDC(screen);
    // Made from the screen's DC and not from shot: a new memory DC holds a monochrome bitmap of
    // one pixel, and a bitmap compatible with that would have no colours.
    const HBITMAP canvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(shot, canvas);
    // Has the window paint its client area into the bitmap, so the pixels do not depend on what
    // covers the window on the screen.
    SendMessageW(window->Handle(), WM_PRINTCLIENT, IntegerFrom<WPARAM>(shot), PRF_CLIENT);

    // The picture made for the dpi, pixel for pixel at the top-left corner.
    const HBITMAP banner = win32::LoadBanner(dpi);
    ASSERT_NE(banner, nullptr);
    BITMAP picture{};
    GetObjectW(banner, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, layout::Scaled(720, dpi));
    const HDC source = CreateCompatibleDC(shot);
    const HGDIOBJ previousBanner = SelectObject(source, banner);
    // The banner is wider than the client area, 720 against 603 px at 96 dpi, so its right part is
    // cut off. Comparing the last visible pixel, 602, 84 at that dpi, would show a banner squeezed
    // to fit, which the top-left corner alone might not.
    const int right = client.right - 1;
    const int bottom = layout::Scaled(85, dpi) - 1;
    for (const POINT p : {POINT{0, 0}, POINT{40, 40}, POINT{300, 20}, POINT{right, bottom}}) {
        EXPECT_EQ(GetPixel(shot, p.x, p.y), GetPixel(source, p.x, p.y)) << p.x << "," << p.y;
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old object goes back
    // first. The canvas is let go in the same order below.
    SelectObject(source, previousBanner);
    DeleteDC(source);
    DeleteObject(banner);
    const COLORREF panel = RGB(240, 240, 240);
    EXPECT_EQ(GetPixel(shot, 1, layout::Scaled(255, dpi)), panel) << "below the panels";
    EXPECT_EQ(GetPixel(shot, layout::Scaled(300, dpi), bottom + 1), panel) << "below the banner";
    SelectObject(shot, previous);
    DeleteObject(canvas);
    DeleteDC(shot);
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowAtDpi,
                         ::testing::Values(ControlAtDpi{0, kBaseDpi}, ControlAtDpi{0, kDoubleDpi}),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "Dpi"; });

// Labels are transparent, with the table's text colour.
TEST_F(Win32Window, LabelsAreTransparentWithTheirColours) {
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const layout::Control& control : layout::kControls) {
        if (control.kind != layout::Kind::Label && control.kind != layout::Kind::Link) {
            continue;
        }
        // This is the message a static control sends its parent before painting. The parent sets
        // the text colour and background mode in the DC and returns the brush for the background;
        // the null brush leaves what is behind the label showing.
        const auto brush = PointerFrom<HBRUSH>(
            SendMessageW(window->Handle(), WM_CTLCOLORSTATIC, IntegerFrom<WPARAM>(dc),
                         IntegerFrom<LPARAM>(Control(control.name.data()))));
        EXPECT_EQ(brush, GetStockObject(NULL_BRUSH)) << control.name;
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << control.name;
        const layout::Rgb colour = control.textColour.value_or(layout::kTextColour);
        EXPECT_EQ(GetTextColor(dc), RGB(colour.red, colour.green, colour.blue)) << control.name;
    }
    DeleteDC(dc);
}

// --- behaviour through the controls ---------------------------------------------

TEST_F(Win32Window, StartsOnTheAgePanelWithNothingChosenAndTheListFocused) {
    const HWND combo = Control("ageCombo");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Ages 18 to 100 make 100 - 18 + 1 = 83 entries.
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 83);
    for (int i = 0; i < 83; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer. The longest entry expected, "100",
        // takes 4 of the 8 places with its null.
        wchar_t entry[8] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), IntegerFrom<LPARAM>(entry));
        ASSERT_EQ(std::wstring(entry), std::to_wstring(18 + i));
    }
    for (const char* label : {"currentYearLabel", "infoLabel", "statusLabel"}) {
        EXPECT_TRUE(Text(label).empty()) << label;
    }
    EXPECT_EQ(GetFocus(), combo);
}

TEST_F(Win32Window, TabMovesFromTheListToSetAndKeysPressTheFocusedButton) {
    ASSERT_EQ(GetFocus(), Control("ageCombo"));
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Control("ageCommand"));
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Control("ageCombo")) << "the links and labels take no focus";
    // Set needs a chosen age. Without one Return would open the reminder, and nothing here is
    // ready to answer it.
    SendMessageW(Control("ageCombo"), CB_SETCURSEL, 0, 0);
    Press(VK_TAB);
    random.Push({0.5f});
    Press(VK_RETURN);  // Set
    EXPECT_TRUE(Visible("mainFrame"));
    ASSERT_EQ(GetFocus(), Control("play"));
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Control("play")) << "the only control that takes focus in a game";
    random.Push({0.0f, kLastDraw, 0.5f});
    Press(VK_SPACE);
    EXPECT_EQ(Text("currentYearLabel"), L"2027");
    random.Push({0.0f, kLastDraw, 0.5f});
    // A push button answers Space by itself but not Return, so this press tests the program's own
    // handling of the key.
    Press(VK_RETURN);
    EXPECT_EQ(Text("currentYearLabel"), L"2028");
}

TEST_F(Win32Window, SetWithoutAnAgeRemindsEachTimeAndStaysOnTheAgePanel) {
    // Created before the clicks, because a click does not return until its message box has been
    // closed. One answer is given for each box expected.
    MessageBoxAnswerer answerer({IDOK, IDOK});
    Click("ageCommand");
    Click("ageCommand");

    ASSERT_EQ(answerer.Seen().size(), 2u);
    for (const SeenBox& box : answerer.Seen()) {
        EXPECT_EQ(box.title, L"Important");
        EXPECT_EQ(box.text, L"Please make your choice!");
        EXPECT_EQ(box.icon, nullptr);
        EXPECT_EQ(box.buttons, std::set<int>{IDOK});
        EXPECT_EQ(box.owner, window->Handle());
    }
    EXPECT_FALSE(answerer.Unanswered());
    EXPECT_TRUE(Visible("ageFrame"));
    EXPECT_FALSE(Visible("mainFrame"));
    EXPECT_EQ(window->State(), GameState{});
}

class AgeChoice : public Win32Window, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgeChoice, StartsTheGameAtTheChosenAgeAndThePresentYear) {
    const auto [position, age] = GetParam();
    StartAt(position, 0.0f);

    // The controls are children of the window and not of their frames, so hiding a frame hides
    // nothing else, and each control has to be checked for itself.
    for (const char* control : {"ageFrame", "Label1", "ageCombo", "ageCommand"}) {
        EXPECT_FALSE(Visible(control)) << control;
    }
    for (const char* control : {"mainFrame", "infoLabel", "play", "Frame1", "statusLabel"}) {
        EXPECT_TRUE(Visible(control)) << control;
    }
    EXPECT_EQ(Text("currentYearLabel"), L"2026");
    EXPECT_EQ(Text("statusLabel"), L"Please try to win USA Green Card.");
    EXPECT_EQ(Text("infoLabel"),
              L"There are currently 5000001 participants in the USA Green Card lottery in the "
              L"year 2026.\r\n"
              L"There will be 55000 USA Green Card winners in the year 2026.\r\n"
              L"In the year 2026 you will be " +
                  std::to_wstring(age) +
                  L" years old.\r\n"
                  L"You have spent $0 until now.");
    EXPECT_EQ(GetFocus(), Control("play"));
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, AgeChoice,
                         ::testing::Values(std::pair{0, 18}, std::pair{82, 100}));

TEST_F(Win32Window, LostYearReportsThatYearAndShowsTheNextOne) {
    StartAt(12);
    PlayYear({0.0f, kLastDraw, kLastDraw});  // lost, then ten million entrants

    EXPECT_EQ(Text("statusLabel"),
              L"Unfortunately you did not win the USA Green Card in the year 2026. Please try "
              L"again.");
    EXPECT_EQ(Text("currentYearLabel"), L"2027");
    // The text is already about the coming year: 2026 + 1, age 30 + 1 and $64 for the one try. The
    // status line above still names the year that was lost.
    EXPECT_EQ(Text("infoLabel"),
              L"There are currently 10000000 participants in the USA Green Card lottery in the "
              L"year 2027.\r\n"
              L"There will be 55000 USA Green Card winners in the year 2027.\r\n"
              L"In the year 2027 you will be 31 years old.\r\n"
              L"You have spent $64 until now.");
}

TEST_F(Win32Window, WonYearAnsweredYesStartsAgainFromThePresentYearAndAge) {
    // Position 22 is age 40. Two lost years lead to 2028 and age 42, which the box must name; Yes
    // then has to go back to 2026, age 40 and $0, and not go on from 2028.
    StartAt(22);
    PlayYear({0.0f, kLastDraw, 0.5f});
    PlayYear({0.0f, kLastDraw, 0.5f});
    ASSERT_EQ(Text("currentYearLabel"), L"2028");

    MessageBoxAnswerer answerer({IDYES});
    PlayYear({0.5f, 0.5f, 0.0f});  // won; the new game draws 5000001 entrants

    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox& box = answerer.Seen()[0];
    EXPECT_EQ(box.title, L"Congratulations!");
    EXPECT_EQ(box.text,
              L"You win USA Green Card!\r\nNow is the year 2028.\r\nYou are now 42 years old.\r\n"
              L"Do you want to play again?");
    // LoadIconW gives the same shared handle for a standard icon each time, so the handles can be
    // compared directly.
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_EQ(box.buttons, (std::set<int>{IDYES, IDNO}));
    EXPECT_EQ(box.owner, window->Handle());

    EXPECT_EQ(Text("currentYearLabel"), L"2026");
    EXPECT_EQ(Text("statusLabel"), L"Please try to win USA Green Card.");
    EXPECT_TRUE(Text("infoLabel").ends_with(L"In the year 2026 you will be 40 years old.\r\n"
                                            L"You have spent $0 until now."));
    EXPECT_TRUE(Visible("mainFrame"));
    EXPECT_FALSE(Visible("ageFrame"));
    EXPECT_FALSE(endStatus.has_value());
}

TEST_F(Win32Window, WonYearAnsweredNoEndsTheProcessWithSuccessAndNothingMore) {
    StartAt(0);
    // The second answer is a spare for a box that should not come; the count below would show it.
    MessageBoxAnswerer answerer({IDNO, IDOK});
    PlayYear(kWinningPicks);
    Click("play");  // anything after the end is not handled

    EXPECT_EQ(endStatus, 0);
    EXPECT_EQ(answerer.Seen().size(), 1u) << "no further dialog";
    EXPECT_EQ(Text("statusLabel"), L"Please try to win USA Green Card.");
}

using Calls = std::vector<std::string>;
// A year is two picks, each made as reseed, yield, draw, with one more yield between them. Of its
// three yields the first comes before the first draw, the second between the picks, and the third
// just before the second draw.
const Calls kDrawnYear = {"reseed", "yield", "draw", "yield", "reseed", "yield", "draw"};
// The entrants drawn for the year after a loss. There is no yield here, unlike in the draw for a
// new game, so no click is dispatched in the middle of it.
const Calls kAdvance = {"reseed", "draw"};
const Calls kNewGame = {"reseed", "yield", "draw"};

Calls Joined(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST_F(Win32Window, PlayClickDuringADrawIsPlayedAsItsOwnYearAfterwards) {
    StartAt(10);
    // Drops the calls that starting the game made, so that the comparison begins with the first
    // year.
    calls.clear();
    bool clicked = false;
    onYield = [&] {
        // The exchange returns the old value, so the click is posted in the first yield alone.
        // Without this guard every yield would post one more, and the years would not end.
        if (!std::exchange(clicked, true)) {
            PostClick("play");
        }
    };
    random.Push({0.0f, kLastDraw, 0.5f, 0.0f, kLastDraw, 0.5f});  // two lost years
    // There is no pump afterwards: the second click was already dispatched during the first year,
    // so the window must have kept it and played it before this call returns.
    Click("play");

    EXPECT_EQ(calls, Joined({kDrawnYear, kAdvance, kDrawnYear, kAdvance}))
        << "the second year starts after the first has ended";
    EXPECT_EQ(Text("currentYearLabel"), L"2028");
    EXPECT_EQ(Text("statusLabel"),
              L"Unfortunately you did not win the USA Green Card in the year 2027. Please try "
              L"again.");
    EXPECT_TRUE(Text("infoLabel").ends_with(L"You have spent $128 until now."));
}

TEST_F(Win32Window, PlayClicksWaitingWhenAYearIsWonAreDropped) {
    StartAt(0);
    calls.clear();
    bool clicked = false;
    onYield = [&] {
        if (!std::exchange(clicked, true)) {
            PostClick("play");
        }
    };
    MessageBoxAnswerer answerer({IDYES});
    random.Push({0.5f, 0.5f, 0.0f});  // won; the new game draws its entrants
    Click("play");

    EXPECT_EQ(answerer.Seen().size(), 1u);
    // One year and one new game. Had the waiting click been played, the calls of a further year
    // would follow.
    EXPECT_EQ(calls, Joined({kDrawnYear, kNewGame}));
    EXPECT_EQ(Text("currentYearLabel"), L"2026");
    EXPECT_TRUE(Text("infoLabel").ends_with(L"18 years old.\r\nYou have spent $0 until now."));
}

// The close box during a draw, with play clicks waiting and one queued behind
// it, ends the game with nothing more drawn or shown. The cases of a close
// during a draw are the shared behaviour's, tested with it; this is the
// window's close box reaching it.
TEST_F(Win32Window, CloseBoxDuringADrawEndsTheGameWithNothingMoreDrawnOrShown) {
    StartAt(0);
    calls.clear();
    // Kept from before the close, since window->Handle() is null once the window is gone.
    const HWND frame = window->Handle();
    int yield = 0;
    onYield = [&] {
        ++yield;
        if (yield <= 2) {
            PostClick("play");
        }
        // The third yield comes just before the second pick. That pick is still drawn, so the
        // calls of the year are complete, but the advance that would follow a loss is not made.
        if (yield == 3) {
            PostMessageW(frame, WM_CLOSE, 0, 0);  // the close box
            PostClick("play");                    // a click already queued behind it
        }
    };
    MessageBoxAnswerer noBox({});
    random.Push(kLosingPicks);
    Click("play");
    Pump();

    EXPECT_EQ(calls, kDrawnYear) << "only the year in progress was drawn";
    EXPECT_TRUE(noBox.Seen().empty());
    EXPECT_FALSE(IsWindow(frame)) << "the window is gone";
    EXPECT_EQ(window->Handle(), nullptr);
    // An advanced year would have added $64.
    EXPECT_EQ(window->State().moneySpent, 0) << "the lost year was not advanced";
    EXPECT_FALSE(endStatus.has_value()) << "a close ends through the message loop";
    MSG quit;
    // The quit message has to be read here, before TearDown, where Close would drop it unseen.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u) << "the message loop ends with status 0";
}

TEST_F(Win32Window, OverflowIsReportedAsFatalWithTheErrorIconAndEndsWithFailure) {
    // Starts in the year 2147483647, the last an int32 holds, so going on to the next year after a
    // loss cannot be represented.
    Make(std::numeric_limits<std::int32_t>::max());
    StartAt(0);
    MessageBoxAnswerer answerer({IDOK});
    ::testing::internal::CaptureStderr();
    PlayYear(kLosingPicks);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(endStatus, 1);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(answerer.Seen()[0].buttons, std::set<int>{IDOK});
    EXPECT_NE(answerer.Seen()[0].text.find(L"Overflow"), std::wstring::npos);
    EXPECT_NE(stderrText.find("Overflow"), std::string::npos) << stderrText;
}

// --- what screen readers are told -------------------------------------------------

// The live-region changes this process raises while it exists; they reach the
// hook as messages are dispatched.
class LiveRegionChanges {
public:
    LiveRegionChanges() {
        // The list is shared by all instances, so what an earlier test left in it is dropped here.
        // Two instances alive at once would also share it.
        Changed().clear();
        // Out of context, the events are queued to the thread that set the hook and arrive only
        // while it handles messages, so a test has to pump before it reads Seen. Thread id 0 takes
        // in the events of every thread of the process.
        hook_ = SetWinEventHook(
            EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
            [](HWINEVENTHOOK, DWORD, HWND source, LONG object, LONG, DWORD, DWORD) {
                if (object == OBJID_CLIENT) {
                    Changed().push_back(source);
                }
            },
            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~LiveRegionChanges() { UnhookWinEvent(hook_); }
    // A copy would hold the same hook and release it a second time.
    LiveRegionChanges(const LiveRegionChanges&) = delete;
    LiveRegionChanges& operator=(const LiveRegionChanges&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    // The windows whose live region changed, in order.
    static const std::vector<HWND>& Seen() { return Changed(); }

private:
    // The hook's callback gets no pointer from the caller, so it cannot reach an object and the
    // list has to be static.
    static std::vector<HWND>& Changed() {
        static std::vector<HWND> changed;
        return changed;
    }

    HWINEVENTHOOK hook_ = nullptr;
};

// The news of a new game or of a lost year, as told and as the window shows them.
struct News {
    std::wstring status;
    std::int32_t year = 0;
    int age = 0;
    int spent = 0;

    // After a loss the two years differ: the status names the lost year 2026, then the text goes
    // on "Now it is 2027: you are 31 years old and have spent $64."
    std::wstring Text() const {
        return status + L" Now it is " + std::to_wstring(year) + L": you are " +
               std::to_wstring(age) + L" years old and have spent $" + std::to_wstring(spent) +
               L".";
    }
};

const std::wstring kStartStatus = L"Please try to win USA Green Card.";

std::wstring LossStatus(std::int32_t year) {
    return L"Unfortunately you did not win the USA Green Card in the year " +
           std::to_wstring(year) + L". Please try again.";
}

// The game under the stand-in for UI Automation (AutomationStandIn.cpp), which
// quindor_install_automation_stand_in has put in place of Wine's
// uiautomationcore.dll for this program. Each test's calls of it are recorded
// in a file of the test's own.
class Notifications : public Win32Window {
protected:
    void SetUp() override {
        std::wstring folder(MAX_PATH, L'\0');
        folder.resize(GetTempPathW(MAX_PATH, folder.data()));
        std::wstring file(MAX_PATH, L'\0');
        // With 0 as the number Windows picks an unused name and creates the file, so each test
        // gets a record of its own.
        ASSERT_NE(GetTempFileNameW(folder.c_str(), L"uia", 0, file.data()), 0u);
        // Through c_str(), because file is still MAX_PATH characters long and the copy has to end
        // at the first null.
        record_ = file.c_str();
        SetEnvironmentVariableW(testing::automation::kRecordVariable, record_.c_str());
        Win32Window::SetUp();
        // GetModuleHandleW loads nothing; it finds only a DLL already in the process. The check
        // therefore comes after the window is made, and a missing notification function means that
        // another DLL was loaded.
        const HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
        ASSERT_TRUE(core != nullptr && GetProcAddress(core, "UiaRaiseNotificationEvent") != nullptr)
            << "the stand-in for UI Automation is not installed for this program: run "
               "quindor_install_automation_stand_in quindor_win32_window_tests.exe";
    }

    void TearDown() override {
        // The window is closed first, because its end is recorded too; only then can the variable
        // and the file go.
        Win32Window::TearDown();
        SetEnvironmentVariableW(testing::automation::kRecordVariable, nullptr);
        DeleteFileW(record_.c_str());
    }

    // Every call of the stand-in so far.
    std::vector<testing::automation::Record> Calls() const {
        return testing::automation::ReadRecords(record_);
    }
    // Leaves out the other recorded calls, such as the disconnect at a window's end, so a test
    // that makes a second window can still count its news.
    std::vector<testing::automation::Record> Raised() const {
        std::vector<testing::automation::Record> raised;
        for (const auto& call : Calls()) {
            if (call.call == L"notification") {
                raised.push_back(call);
            }
        }
        return raised;
    }

    // One notification, as UI Automation took it: the news, told as the
    // outcome of the player's press, the latest superseding the others, from a
    // provider of the program's own for the game window (the host provider may
    // not raise events), once the window shows the news, the focus kept on
    // the play button.
    void ExpectNews(const testing::automation::Record& raised, const News& news) {
        EXPECT_EQ(raised.Field(L"text"), news.Text());
        EXPECT_EQ(raised.Field(L"kind"), L"ActionCompleted");
        EXPECT_EQ(raised.Field(L"processing"), L"MostRecent");
        EXPECT_EQ(raised.Field(L"activity"), L"Quindor.Year");
        EXPECT_EQ(raised.Field(L"strings"), L"BSTR");
        EXPECT_EQ(raised.Field(L"provider"), L"own");
        EXPECT_EQ(raised.Field(L"options"), L"ServerSideProvider|UseComThreading");
        EXPECT_EQ(raised.Field(L"window"),
                  std::to_wstring(IntegerFrom<std::uintptr_t>(window->Handle())));
        EXPECT_EQ(raised.Field(L"class"), L"MainFrm");
        EXPECT_EQ(raised.Field(L"windowShown"), L"yes");
        EXPECT_EQ(raised.Field(L"focus"), L"play");
        // These fields were recorded with the call. The controls themselves cannot be asked here,
        // since by the time a test checks an early notification the window often shows later news.
        EXPECT_EQ(raised.Field(L"shows.statusLabel"), news.status);
        EXPECT_EQ(raised.Field(L"shows.currentYearLabel"), std::to_wstring(news.year));
        EXPECT_TRUE(raised.Field(L"shows.infoLabel")
                        .ends_with(L"In the year " + std::to_wstring(news.year) + L" you will be " +
                                   std::to_wstring(news.age) + L" years old.\r\nYou have spent $" +
                                   std::to_wstring(news.spent) + L" until now."))
            << raised.Field(L"shows.infoLabel");
        EXPECT_EQ(raised.Field(L"result"), L"S_OK");
    }

    std::wstring record_;
};

TEST_F(Notifications, EachNewGameAndLostYearRaisesOneOnceTheWindowShowsIt) {
    const LiveRegionChanges liveRegion;
    ASSERT_TRUE(liveRegion.Hooked());
    StartAt(12);
    PlayYear({0.0f, kLastDraw, 0.5f});  // lost
    MessageBoxAnswerer answerer({IDYES});
    PlayYear({0.5f, 0.5f, 0.0f});  // won, and Yes: a new game
    // Any live-region event would arrive as a message, so without this pump the list could be
    // empty simply because nothing had been delivered yet.
    Pump();

    const auto raised = Raised();
    ASSERT_EQ(raised.size(), 3u);
    // Written out in full because ExpectNews builds its expected sentence with News::Text, and a
    // mistake there would otherwise go unnoticed.
    EXPECT_EQ(raised[0].Field(L"text"),
              L"Please try to win USA Green Card. Now it is 2026: you are 30 years old and have "
              L"spent $0.");
    ExpectNews(raised[0], {kStartStatus, 2026, 30, 0});
    ExpectNews(raised[1], {LossStatus(2026), 2027, 31, 64});
    ExpectNews(raised[2], {kStartStatus, 2026, 30, 0});
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(LiveRegionChanges::Seen().empty())
        << "the news are told once: no live-region change beside the notification";
}

TEST_F(Notifications, TheReminderTheWinBoxAndTheFatalBoxRaiseNoneOfTheirOwn) {
    {
        // Each answerer has a block of its own, so it is gone before the next one is made.
        MessageBoxAnswerer reminder({IDOK});
        Click("ageCommand");
        EXPECT_EQ(reminder.Seen().size(), 1u);
    }
    EXPECT_TRUE(Raised().empty()) << "the reminder";

    StartAt(0);
    {
        MessageBoxAnswerer win({IDNO});
        PlayYear(kWinningPicks);
        EXPECT_EQ(win.Seen().size(), 1u);
    }
    EXPECT_EQ(endStatus, 0);
    ASSERT_EQ(Raised().size(), 1u) << "the win box, answered No";
    ExpectNews(Raised()[0], {kStartStatus, 2026, 18, 0});

    // The record file belongs to the test and not to the window, so the count goes on: the start
    // of this second game is the second notification, and the fatal box must add no third.
    Make(std::numeric_limits<std::int32_t>::max());
    StartAt(0);
    MessageBoxAnswerer fatal({IDOK});
    ::testing::internal::CaptureStderr();
    PlayYear(kLosingPicks);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(endStatus, 1);
    EXPECT_EQ(fatal.Seen().size(), 1u);
    const auto raised = Raised();
    ASSERT_EQ(raised.size(), 2u) << "the fatal box";
    EXPECT_TRUE(raised[1].Field(L"text").starts_with(kStartStatus + L" Now it is 2147483647:"))
        << "the second game's start";
}

TEST_F(Notifications, ABurstOfClicksRaisesOnePerDrawnYearInOrder) {
    StartAt(10);
    bool clicked = false;
    onYield = [&] {
        if (!std::exchange(clicked, true)) {
            // Three clicks posted in the first yield and the one sent below make four years, which
            // need the 4 * 3 draws scripted next.
            for (int click = 0; click < 3; ++click) {
                PostClick("play");
            }
        }
    };
    for (int year = 0; year < 4; ++year) {
        random.Push({0.0f, kLastDraw, 0.5f});
    }
    Click("play");
    Pump();

    const auto raised = Raised();
    ASSERT_EQ(raised.size(), 5u) << "the start and four years";
    for (int year = 0; year < 4; ++year) {
        SCOPED_TRACE(year);
        // Position 10 is age 28. The first lost year, 2026, leads to 2027, age 29 and $64; the
        // fourth, 2029, to 2030, age 32 and $256.
        ExpectNews(raised.at(static_cast<std::size_t>(year) + 1),
                   {LossStatus(kYear + year), kYear + year + 1, 29 + year, 64 * (year + 1)});
    }
}

// The close box during a draw, with a click queued behind it: nothing more is
// told, and the window's end disconnects its source from UI Automation.
TEST_F(Notifications, NoneAfterTheWindowIsClosedAndItsSourceIsDisconnected) {
    StartAt(0);
    ASSERT_EQ(Raised().size(), 1u);
    ExpectNews(Raised()[0], {kStartStatus, 2026, 18, 0});
    const HWND frame = window->Handle();
    int yield = 0;
    onYield = [&] {
        // The second yield lies between the two picks, so the year is still being drawn when the
        // close arrives.
        if (++yield == 2) {
            PostMessageW(frame, WM_CLOSE, 0, 0);
            PostClick("play");
        }
    };
    MessageBoxAnswerer noBox({});
    random.Push(kLosingPicks);
    Click("play");
    Pump();
    ASSERT_FALSE(IsWindow(frame));
    // Destroys the window object now, so that all it does at its end is in the record before it is
    // read. The Close in TearDown then finds no window.
    Close();

    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u) << "the start's notification, then the end";
    EXPECT_EQ(calls[0].call, L"notification");
    EXPECT_EQ(calls[1].call, L"disconnect");
    EXPECT_EQ(calls[1].Field(L"provider"), L"own");
    EXPECT_EQ(calls[1].Field(L"released"), L"yes") << "what UI Automation held is let go";
    EXPECT_EQ(calls[1].Field(L"result"), L"S_OK");
}

// Without UI Automation notifications, on Wine's own uiautomationcore.dll (the
// CTest test Win32WindowOnPlainWine runs these alone), the news reach screen
// readers as changes of the status line's live region.
class PlainWine : public Win32Window {};

TEST_F(PlainWine, EachNewGameAndLostYearChangesTheStatusLiveRegion) {
    const HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
    // The reverse of the check in Notifications: the live region stands in only where the
    // notification function is missing, so with that function present this test would prove
    // nothing.
    ASSERT_TRUE(core == nullptr || GetProcAddress(core, "UiaRaiseNotificationEvent") == nullptr)
        << "this uiautomationcore.dll has notifications: run with WINEDLLOVERRIDES="
           "uiautomationcore=b";
    const LiveRegionChanges liveRegion;
    ASSERT_TRUE(liveRegion.Hooked());
    StartAt(0);
    PlayYear({0.0f, kLastDraw, 0.5f});
    Pump();

    // One change for the start of the game and one for the lost year, both from the status line.
    EXPECT_EQ(LiveRegionChanges::Seen(),
              (std::vector<HWND>{Control("statusLabel"), Control("statusLabel")}));
    EXPECT_EQ(GetFocus(), Control("play"));
}

}  // namespace
}  // namespace quindor
