#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"
#include "Services.h"

namespace quindor {

inline constexpr std::int32_t kLowestAge = 18;  // age at list position 0
inline constexpr std::int32_t kAgeCount = 83;   // ages 18 … 100
inline constexpr std::int32_t kEntrantBase = 5'000'000;
inline constexpr std::int32_t kEntrantSpan = 5'000'000;
inline constexpr std::int32_t kWinnersPerYear = 55'000;
inline constexpr std::int32_t kFeePerYear = 64;  // dollars per lost year

// NoGame: nothing was drawn, because no game has started (winnerCount is 0).
enum class Outcome { Won, Lost, NoGame };

// Why an operation could not be carried out, in words for the player's error
// report; nothing when it was. The program cannot go on after a failure. The
// core reports failures as values, not exceptions, so that it also builds where
// the C++ runtime has none (WebAssembly).
using Failure = std::optional<std::string>;

// Sets startAge from a 0-based age list position as a 16-bit sum. Fails, leaving
// the state untouched, for a negative position and for an overflow above 32749.
[[nodiscard]] Failure SetStartAge(GameState& state, std::int16_t listPosition);

// Starts a game at the present calendar year, at startAge, with nothing spent.
void NewGame(GameState& state, RandomSource& random, CalendarClock& clock,
             const YieldToUi& yieldToUi);

// Draws the current year; never changes the state. NoGame, with nothing drawn
// and no yield, when no game has started.
[[nodiscard]] Outcome PlayYear(const GameState& state, RandomSource& random, const YieldToUi& yieldToUi);

// Moves a lost game on by one year, one year of age and one fee. Fails, leaving
// the state untouched, when a counter would leave its range.
[[nodiscard]] Failure AdvanceYear(GameState& state, RandomSource& random);

// Entrants for a draw r in [0, 1): 5,000,001 … 10,000,000.
std::int32_t EntrantsFor(float r);

// One pick in 1 … q for a draw r in [0, 1).
std::int32_t PickFor(float r, std::int32_t q);

}  // namespace quindor
