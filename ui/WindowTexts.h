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

inline constexpr char kFatalTitle[] = "Quindor";
inline constexpr char kFatalIntro[] =
    "Quindor has met an error it cannot recover from and will close.";

}  // namespace quindor::window
