#pragma once

// Texts only the web page shows: what the desktop windows get from their
// toolkit (box buttons) or never need (a game that ends while the page stays).
namespace quindor::web {

inline constexpr char kShortName[] = "Quindor";
inline constexpr char kDescription[] = "Feel your real chance in the USA Green Card lottery.";

// What the install dialog's pictures of the game show.
inline constexpr char kNarrowScreenshotLabel[] = "Quindor on a phone, three years into a game";
inline constexpr char kWideScreenshotLabel[] =
    "Quindor in a desktop browser, three years into a game";

// Completes, with the year label, the heading the banner shows.
inline constexpr char kHeadingLead[] = "USA Green Card lottery:";

inline constexpr char kOkCaption[] = "OK";
inline constexpr char kYesCaption[] = "Yes";
inline constexpr char kNoCaption[] = "No";

// Shown where the window was once the game has ended (No after a win, or a fatal error).
inline constexpr char kEndedText[] = "The game has ended.";
inline constexpr char kNewGameCaption[] = "New game";

// For a browser that runs no script or cannot load the game.
inline constexpr char kNoScriptText[] =
    "Quindor is played with JavaScript and WebAssembly, which this browser does not run.";
inline constexpr char kLoadFailedText[] = "The game could not be loaded in this browser.";

}  // namespace quindor::web
