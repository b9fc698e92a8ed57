#pragma once

// Fixed texts and addresses of the window. The texts composed from the game
// state live with the game core.
namespace quindor::window {

inline constexpr char kCaption[] = "Quindor (feel your real chance to win)";
inline constexpr char kAgePrompt[] = "Please select your age:";
inline constexpr char kSetCaption[] = "Set";
inline constexpr char kPlayCaption[] =
    "Please pay virtual $64 and participate in the USA Green Card lottery. Good Luck :)";
inline constexpr char kStatusCaption[] = "Status";
inline constexpr char kKorvalCaption[] = "KORVAL";
inline constexpr char kAuthorCaption[] = "Author";

inline constexpr char kKorvalAddress[] = "http://www.korval.example/";
inline constexpr char kAuthorAddress[] = "mailto:author@korval.example";

// What screen readers call the parts that show no text of their own. The year
// label's name is completed by the year it shows, as the banner's heading is.
inline constexpr char kAgePanelName[] = "Choose your age";
inline constexpr char kGamePanelName[] = "Your lottery";
inline constexpr char kYearName[] = "DV program year";

inline constexpr char kFatalTitle[] = "Quindor";
inline constexpr char kFatalIntro[] =
    "Quindor has met an error it cannot recover from and will close.";

// Written to stderr, as one line, when the window cannot be opened at all.
inline constexpr char kNoDesktop[] =
    "quindor: cannot open the game window: there is no desktop session "
    "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
inline constexpr char kDisplayUnreachable[] =
    "quindor: cannot open the game window: the desktop display %1 cannot be reached";
// When the display is there but Qt cannot start on it for another reason.
inline constexpr char kNoWindowSystem[] =
    "quindor: cannot open the game window: the window system could not be started (%1)";

}  // namespace quindor::window
