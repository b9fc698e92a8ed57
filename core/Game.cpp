/*
 * Plays a yearly lottery on a GameState that the caller owns; chance, the calendar and the user
 * interface come in as parameters, so nothing is kept here between calls. SetStartAge comes before
 * NewGame, which copies startAge into the running age. PlayYear only reads the state and returns
 * an outcome, and AdvanceYear then carries a lost game into the next year with a new number of
 * entrants.
 */
#include "Game.h"

#include <cmath>
#include <limits>

namespace quindor {

namespace {

// a + b, or nothing when the sum leaves the int32 range. The sum of two int32
// values always fits in int64, so the check itself cannot overflow.
std::optional<std::int32_t> CheckedAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(sum);
}

Failure OverflowOf(const char* counter) {
    return std::string("Overflow: ") + counter + " left its range";
}

// Whole entrants per winner, remainder dropped: 5,000,001 / 55,000 gives 90 and 10,000,000 /
// 55,000 gives 181. winnerCount must not be 0, which PlayYear checks first.
std::int32_t Quotient(const GameState& state) { return state.participantCount / state.winnerCount; }

}  // namespace

std::int32_t EntrantsFor(float r) {
    const double pick = std::floor(static_cast<double>(r) * kEntrantSpan + 1.0);
    return static_cast<std::int32_t>(pick) + kEntrantBase;
}

std::int32_t PickFor(float r, std::int32_t q) {
    return static_cast<std::int32_t>(std::floor(static_cast<double>(r) * q + 1.0));
}

Failure SetStartAge(GameState& state, std::int16_t listPosition) {
    // Both checks come before the only write, so a failure keeps the earlier startAge.
    if (listPosition < 0) {
        return "No age chosen: list position is negative";
    }
    // The list position is a 16-bit value and so is the sum.
    if (listPosition > std::numeric_limits<std::int16_t>::max() - kLowestAge) {
        return "Overflow: start age left the 16-bit range";
    }
    state.startAge = static_cast<std::int16_t>(listPosition + kLowestAge);
    return std::nullopt;
}

void NewGame(GameState& state, RandomSource& random, CalendarClock& clock,
             const YieldToUi& yieldToUi) {
    random.Reseed();
    yieldToUi();
    state.participantCount = EntrantsFor(random.NextSingle());
    state.winnerCount = kWinnersPerYear;
    state.currentYear = clock.CurrentCalendarYear();
    state.currentAge = state.startAge;
    state.moneySpent = 0;
}

Outcome PlayYear(const GameState& state, RandomSource& random, const YieldToUi& yieldToUi) {
    if (state.winnerCount == 0) {
        return Outcome::NoGame;
    }
    random.Reseed();
    yieldToUi();
    const std::int32_t firstPick = PickFor(random.NextSingle(), Quotient(state));
    yieldToUi();
    random.Reseed();
    yieldToUi();
    const std::int32_t secondPick = PickFor(random.NextSingle(), Quotient(state));
    // Two picks from the same 1 to q match about once in q draws, so with q = 90 a year is won
    // about once in 90.
    return firstPick == secondPick ? Outcome::Won : Outcome::Lost;
}

Failure AdvanceYear(GameState& state, RandomSource& random) {
    // All three sums are checked before anything is reseeded or written, so a failure leaves
    // neither a half-advanced state nor a disturbed generator.
    const std::optional<std::int32_t> nextYear = CheckedAdd(state.currentYear, 1);
    if (!nextYear) {
        return OverflowOf("currentYear");
    }
    const std::optional<std::int32_t> nextAge = CheckedAdd(state.currentAge, 1);
    if (!nextAge) {
        return OverflowOf("currentAge");
    }
    const std::optional<std::int32_t> nextSpent = CheckedAdd(state.moneySpent, kFeePerYear);
    if (!nextSpent) {
        return OverflowOf("moneySpent");
    }

    random.Reseed();
    state.participantCount = EntrantsFor(random.NextSingle());
    state.currentYear = *nextYear;
    state.winnerCount = kWinnersPerYear;
    state.currentAge = *nextAge;
    state.moneySpent = *nextSpent;
    return std::nullopt;
}

}  // namespace quindor
