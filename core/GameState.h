#pragma once

#include <cstdint>

namespace quindor {

// The player's situation in one game. All counters are 0 until the first game starts.
struct GameState {
    std::int32_t participantCount = 0;  // entrants this year: 5,000,001 … 10,000,000 in a game
    std::int32_t winnerCount = 0;       // winners per year: 55,000 in a game
    std::int32_t currentYear = 0;       // simulated calendar year
    std::int32_t currentAge = 0;        // the player's age in currentYear
    std::int32_t startAge = 0;          // the chosen age, kept for restarts
    std::int32_t moneySpent = 0;        // dollars paid in this game

    friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace quindor
