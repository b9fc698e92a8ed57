#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quindor {

struct GameState;

// Every text the player reads. Lines are joined by CR LF; numbers are plain digits.
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kStartStatusText = "Please try to win USA Green Card.";
inline constexpr std::string_view kWinTitle = "Congratulations!";
inline constexpr std::string_view kChoiceReminderText = "Please make your choice!";
inline constexpr std::string_view kChoiceReminderTitle = "Important";

// Plain decimal digits, whatever the process locale.
std::string NumberText(std::int32_t value);

// Entrants, winners, the player's age and the money spent, in four lines.
std::string SituationText(const GameState& state);
std::string YearText(const GameState& state);
std::string StartStatusText();
// Names the year that was just drawn and lost.
std::string LossStatusText(std::int32_t lostYear);
// The year, the player's age and the money spent, in one sentence.
std::string ShortSituationText(const GameState& state);
// What a screen reader says once a game starts or a year is played: the
// status line just shown, then the situation in short.
std::string NewsText(const std::string& status, const GameState& state);
// Built from the state of the winning draw.
std::string WinMessageText(const GameState& state);
std::string WinMessageTitle();
std::string ChoiceReminderText();
std::string ChoiceReminderTitle();

}  // namespace quindor
