#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "ClockSeededRandom.h"
#include "Game.h"
#include "LocalCalendarClock.h"

namespace quindor {
namespace {

ClockSeededRandom FrozenClockRandom(std::uint64_t initialState = 1) {
    return ClockSeededRandom([] { return std::uint64_t{1234567}; }, initialState);
}

TEST(ClockSeededRandom, ReseedWithTheSameClockReadingNeverRepeatsTheDraw) {
    ClockSeededRandom random = FrozenClockRandom();
    std::set<float> draws;
    for (int i = 0; i < 1000; ++i) {
        random.Reseed();
        draws.insert(random.NextSingle());
    }
    // 1000 draws from 2^24 values: a repeat is possible but rare; a reset would give one value.
    EXPECT_GT(draws.size(), 990u);
}

TEST(ClockSeededRandom, ReseedMixesTheClockIntoTheStateInsteadOfReplacingIt) {
    ClockSeededRandom a = FrozenClockRandom(1);
    ClockSeededRandom b = FrozenClockRandom(2);
    a.Reseed();
    b.Reseed();
    EXPECT_NE(a.NextBits(), b.NextBits()) << "same clock, different history, different draws";

    std::uint64_t tick = 0;
    ClockSeededRandom c([&] { return tick; }, 1);
    ClockSeededRandom d([&] { return tick + 1; }, 1);
    c.Reseed();
    d.Reseed();
    EXPECT_NE(c.NextBits(), d.NextBits()) << "the clock reading changes the draws";
}

TEST(ClockSeededRandom, DrawsAreSingleResolutionValuesInHalfOpenUnitRange) {
    ClockSeededRandom random = FrozenClockRandom();
    int below = 0;
    for (int i = 0; i < 200'000; ++i) {
        const float r = random.NextSingle();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f)) << "a multiple of 2^-24";
        below += r < 0.25f ? 1 : 0;
    }
    // Binomial(200000, 1/4): sd about 194.
    EXPECT_NEAR(below, 50'000, 5 * 194);
}

// Plays many years with the real generator while the clock never moves, the case
// where a generator reset by the clock would win every year.
TEST(ClockSeededRandom, WinRateMatchesOneInQWithAFrozenClock) {
    for (const float entrantDraw : {0.0f, 1.0f - 0x1p-24f}) {
        GameState state;
        state.participantCount = EntrantsFor(entrantDraw);
        state.winnerCount = kWinnersPerYear;
        const std::int32_t q = state.participantCount / state.winnerCount;
        ClockSeededRandom random = FrozenClockRandom();

        constexpr int kYears = 400'000;
        int wins = 0;
        for (int year = 0; year < kYears; ++year) {
            wins += PlayYear(state, random, [] {}) == Outcome::Won ? 1 : 0;
        }

        const double p = 1.0 / q;
        const double sd = std::sqrt(kYears * p * (1 - p));
        EXPECT_NEAR(wins, kYears * p, 5 * sd) << "q=" << q;
        RecordProperty("wins_q" + std::to_string(q), wins);
    }
}

TEST(LocalCalendarClock, GivesThePresentLocalYear) {
    // Compared with the UTC date from std::chrono: no time zone is more than a day
    // away from UTC, so the local year is the UTC year or, around new year, its neighbour.
    const std::chrono::year_month_day utcToday{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    const std::int32_t utcYear = static_cast<int>(utcToday.year());
    const std::int32_t year = LocalCalendarClock().CurrentCalendarYear();
    EXPECT_GE(year, 2024);
    EXPECT_LE(std::abs(year - utcYear), 1) << "UTC year " << utcYear;
}

}  // namespace
}  // namespace quindor
