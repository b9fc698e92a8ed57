#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game window described once, free of any window toolkit: every control's
// kind, container, rectangle, font, colour and text. The Qt window and the
// Win32 window both build their controls from this table.
namespace quindor::layout {

// In pixels at 96 dpi; a control's position is relative to its container's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

enum class Kind {
    Frame,    // a group frame, with a caption when its text is not empty
    Label,    // transparent, word-wrapping, no border
    AgeList,  // a select-only drop-down list of the ages
    Button,   // a push button
    Link,     // a label that opens an address, with the hand cursor
};

enum class Align { Left, Centre };

// A face of "" means the toolkit's default dialog font.
struct Font {
    std::string_view face;
    double pointSize = 0;
    bool bold = false;
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

struct Control {
    std::string_view name;
    Kind kind;
    std::string_view container;  // kWindowName or the name of a frame listed before it
    Rect rect;
    std::string_view text;  // caption, or the label's text at start; a frame's caption
    Font font;
    std::optional<Rgb> textColour;  // none: the desktop's text colour
    Align align = Align::Left;
    std::string_view address;         // a link's address
    std::string_view accessibleName;  // for controls whose text does not name them
    bool takesFocus = false;
};

inline constexpr std::string_view kWindowName = "MainFrm";

// The names of the controls the windows' code and the page address.
namespace names {
inline constexpr std::string_view kYear = "currentYearLabel";
inline constexpr std::string_view kGamePanel = "mainFrame";
inline constexpr std::string_view kPlay = "play";
inline constexpr std::string_view kStatus = "statusLabel";
inline constexpr std::string_view kSituation = "infoLabel";
inline constexpr std::string_view kAgePanel = "ageFrame";
inline constexpr std::string_view kAgeList = "ageCombo";
inline constexpr std::string_view kSet = "ageCommand";
}  // namespace names
inline constexpr Size kClientSize{603, 262};

inline constexpr Rgb kPanelColour{240, 240, 240};
inline constexpr Rgb kTextColour{0, 0, 0};
inline constexpr Rgb kLinkColour{0, 0, 255};
inline constexpr Rgb kYearColour{255, 255, 255};

// The banner is drawn unscaled at the client area's top-left corner; what
// lies beyond the right edge is cut off.
inline constexpr Size kBannerSize{720, 85};
// The pointing hand over the links, and the tip of its index finger.
inline constexpr int kHandSide = 32;
inline constexpr Point kHandHotSpot{12, 9};

// The toolkit's default dialog font, at the size the classic dialog font has.
inline constexpr Font kDialogFont{"", 8.0, false};
inline constexpr Font kLabelFont{"Verdana", 9.0, false};
inline constexpr Font kLinkFont{"Verdana", 9.75, true};
inline constexpr Font kYearFont{"Times New Roman", 23.25, false};
// Nothing the player reads is drawn smaller than this.
inline constexpr double kSmallestPointSize = 8.0;

// Every control, in tab order: the order they are created in.
extern const std::array<Control, 12> kControls;

// The control of this name. An unknown name is a fault in the program, which
// then stops.
const Control& Find(std::string_view name);

// The 0-based position of the control in kControls (its tab index).
std::size_t TabIndex(std::string_view name);

// The texts a control will show that need the most room: its own text, or for
// the labels the game fills, the longest texts the game can give them (eight-
// digit entrants, three-digit ages). A font that fits these fits every text.
std::vector<std::string> WidestTexts(const Control& control);

// The ages of the age list, "18" to "100".
std::vector<std::string> AgeEntries();

// A length at 96 dpi scaled to `dpi`, rounded to the nearest pixel.
int Scaled(int length, int dpi);
// A rectangle at 96 dpi scaled to `dpi`. Its edges are scaled, not its size,
// so controls that touch at 96 dpi still touch and never overlap.
Rect Scaled(const Rect& rect, int dpi);

}  // namespace quindor::layout
