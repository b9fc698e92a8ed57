/*
 * Turns a GameState into the sentences the player reads and hands out the fixed texts as strings
 * of their own. Numbers go through NumberText, multi-line texts through Lines, and NewsText puts a
 * given status line in front of the short situation. Nothing is stored, so a text describes the
 * state as it is at the call.
 */
#include "Texts.h"

#include <charconv>

#include "GameState.h"

namespace quindor {

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The break goes in front of a line, so the text does not end with one. Empty lines at the
        // start add nothing: {"", "a"} gives just "a".
        if (!text.empty()) {
            text += kLineBreak;
        }
        text += line;
    }
    return text;
}

}  // namespace

std::string NumberText(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
    // writes no terminating zero, which is why the string's end comes from result.ptr.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

std::string SituationText(const GameState& state) {
    const std::string year = NumberText(state.currentYear);
    return Lines({
        "There are currently " + NumberText(state.participantCount) +
            " participants in the USA Green Card lottery in the year " + year + ".",
        "There will be " + NumberText(state.winnerCount) + " USA Green Card winners in the year " +
            year + ".",
        "In the year " + year + " you will be " + NumberText(state.currentAge) + " years old.",
        "You have spent $" + NumberText(state.moneySpent) + " until now.",
    });
}

std::string YearText(const GameState& state) { return NumberText(state.currentYear); }

std::string StartStatusText() { return std::string(kStartStatusText); }

// Takes the year itself instead of a state, so the text can still name the lost year after
// AdvanceYear has moved currentYear on.
std::string LossStatusText(std::int32_t lostYear) {
    return "Unfortunately you did not win the USA Green Card in the year " + NumberText(lostYear) +
           ". Please try again.";
}

std::string ShortSituationText(const GameState& state) {
    return "Now it is " + NumberText(state.currentYear) + ": you are " +
           NumberText(state.currentAge) + " years old and have spent $" +
           NumberText(state.moneySpent) + ".";
}

std::string NewsText(const std::string& status, const GameState& state) {
    return status + " " + ShortSituationText(state);
}

// PlayYear leaves the state alone, so after a win currentYear and currentAge are still those of
// the winning draw.
std::string WinMessageText(const GameState& state) {
    return Lines({
        "You win USA Green Card!",
        "Now is the year " + NumberText(state.currentYear) + ".",
        "You are now " + NumberText(state.currentAge) + " years old.",
        "Do you want to play again?",
    });
}

std::string WinMessageTitle() { return std::string(kWinTitle); }

std::string ChoiceReminderText() { return std::string(kChoiceReminderText); }

std::string ChoiceReminderTitle() { return std::string(kChoiceReminderTitle); }

}  // namespace quindor
