#pragma once

// The ids of the page's own elements, besides the controls, which carry their
// names from the layout table. The site generator writes them into the page
// and the game addresses them by them.
namespace quindor::web::page {

inline constexpr char kEnded[] = "ended";
inline constexpr char kEndedText[] = "endedText";
inline constexpr char kNewGame[] = "newGame";
inline constexpr char kNews[] = "news";

// Each box has a title and a text element: its id with "Title" and "Text" added.
inline constexpr char kReminderDialog[] = "reminderDialog";
inline constexpr char kReminderTitle[] = "reminderDialogTitle";
inline constexpr char kReminderText[] = "reminderDialogText";
inline constexpr char kWinDialog[] = "winDialog";
inline constexpr char kWinTitle[] = "winDialogTitle";
inline constexpr char kWinText[] = "winDialogText";
inline constexpr char kFatalDialog[] = "fatalDialog";
inline constexpr char kFatalTitle[] = "fatalDialogTitle";
inline constexpr char kFatalText[] = "fatalDialogText";

}  // namespace quindor::web::page
