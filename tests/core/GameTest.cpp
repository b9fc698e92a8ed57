/*
 * Checks the game rules with scripted draws and a fixed clock: how a draw becomes an entrant count
 * or a pick, how a year is played, how the counters advance and what failing calls leave behind.
 * StartedGame runs NewGame to give many tests a running state, while the overflow cases write the
 * counters directly. Tests of call order let ScriptedRandom and the yield callback write to one
 * log. AdvanceYear and SetStartAge return std::nullopt for success and a report otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fakes.h"
#include "Game.h"

namespace quindor {
namespace {

using testing::FixedClock;
using testing::ScriptedRandom;

// The largest float below 1, and so the top end of the half-open draw range.
constexpr float kLargestBelowOne = 1.0f - 0x1p-24f;
const YieldToUi kNoYield = [] {};

// The start age has to be set before NewGame, which keeps it and copies it to the current age. The
// default draw gives 7,500,001 entrants, so q = 7,500,001 / 55,000 = 136.
GameState StartedGame(std::int32_t year = 2026, std::int32_t age = 30, float entrantDraw = 0.5f) {
    GameState state;
    state.startAge = age;
    ScriptedRandom random({entrantDraw});
    FixedClock clock(year);
    NewGame(state, random, clock, kNoYield);
    return state;
}

TEST(EntrantDraw, CoversFiveMillionAndOneToTenMillion) {
    EXPECT_EQ(EntrantsFor(0.0f), 5'000'001);
    EXPECT_EQ(EntrantsFor(kLargestBelowOne), 10'000'000);
    EXPECT_EQ(EntrantsFor(0.5f), 7'500'001);
}

TEST(Picks, StayWithinOneToQForEveryQuotientOfTheGame) {
    // q = entrants / winners runs from 90 to 181 over the entrant range.
    EXPECT_EQ(EntrantsFor(0.0f) / kWinnersPerYear, 90);
    // Integer division drops the fraction: 10,000,000 / 55,000 is 181.8 and gives 181.
    EXPECT_EQ(EntrantsFor(kLargestBelowOne) / kWinnersPerYear, 181);
    for (std::int32_t q = 90; q <= 181; ++q) {
        EXPECT_EQ(PickFor(0.0f, q), 1) << "q=" << q;
        EXPECT_EQ(PickFor(kLargestBelowOne, q), q) << "q=" << q;
        // Every value 1 … q is reachable: the draw at the left edge of bucket k gives k.
        for (std::int32_t k = 1; k <= q; ++k) {
            // The quotient may be rounded to just below the true edge, where the draw would still
            // belong to bucket k - 1. One float step up avoids that: with q = 90, a draw just
            // above 1/90 gives 2.
            const float r = std::nextafter(static_cast<float>(k - 1) / static_cast<float>(q), 1.0f);
            ASSERT_EQ(PickFor(r, q), k) << "q=" << q;
        }
    }
}

TEST(NewGame, ReseedsYieldsThenDrawsAndSetsEveryCounter) {
    std::vector<std::string> log;
    ScriptedRandom random({0.0f}, &log);
    FixedClock clock(2026);
    GameState state;
    state.startAge = 42;
    // A leftover spend, so that the expected 0 shows NewGame clearing it.
    state.moneySpent = 640;

    NewGame(state, random, clock, [&] { log.emplace_back("yield"); });

    EXPECT_EQ(log, (std::vector<std::string>{"reseed", "yield", "draw"}));
    EXPECT_EQ(state, (GameState{5'000'001, 55'000, 2026, 42, 42, 0}));
}

TEST(NewGame, DrawsEntrantsAfterTheYieldSoAYieldSeesTheOldState) {
    ScriptedRandom random({0.0f});
    FixedClock clock(2026);
    GameState state;
    // No field matches a default GameState, so the comparison fails if the yield is not called.
    GameState seenDuringYield{-1, -1, -1, -1, -1, -1};
    NewGame(state, random, clock, [&] { seenDuringYield = state; });
    EXPECT_EQ(seenDuringYield, GameState{});
}

TEST(PlayYear, ReseedsYieldsAndDrawsInOrder) {
    GameState state = StartedGame();
    std::vector<std::string> log;
    ScriptedRandom random({0.1f, 0.9f}, &log);

    (void)PlayYear(state, random, [&] { log.emplace_back("yield"); });

    // Each of the two picks has its own reseed, yield and draw, with one more yield between them.
    EXPECT_EQ(log, (std::vector<std::string>{"reseed", "yield", "draw", "yield", "reseed", "yield",
                                             "draw"}));
}

// The name also becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct PlayCase {
    const char* name;
    float entrantDraw;  // sets q
    float first;
    float second;
    Outcome expected;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayYearOutcome : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayYearOutcome, IsWonExactlyWhenBothPicksAreEqual) {
    const PlayCase& c = GetParam();
    const GameState state = StartedGame(2026, 30, c.entrantDraw);
    ScriptedRandom random({c.first, c.second});

    EXPECT_EQ(PlayYear(state, random, kNoYield), c.expected);
    EXPECT_EQ(state, StartedGame(2026, 30, c.entrantDraw)) << "a draw never changes the state";
}

// A pick is the number of the bucket, from 1 to q, that the draw falls in. With q = 90, 0.005 * 90
// = 0.45 lies in bucket 1, 1/90 + 0.000001 just inside bucket 2, and 0.995 * 90 = 89.55 in bucket
// 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayYearOutcome,
    ::testing::Values(
        PlayCase{"SameDraw", 0.5f, 0.25f, 0.25f, Outcome::Won},
        PlayCase{"BothFirstPick", 0.0f, 0.0f, 0.005f, Outcome::Won},  // q=90: both 1
        PlayCase{"NeighbourBuckets", 0.0f, 0.0f, 1.0f / 90 + 1e-6f, Outcome::Lost},
        PlayCase{"BothLastPick", 0.0f, kLargestBelowOne, 0.995f, Outcome::Won},  // both 90
        PlayCase{"FarApart", kLargestBelowOne, 0.0f, kLargestBelowOne, Outcome::Lost}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayYear, RefusesToDrawBeforeAGameStarted) {
    ScriptedRandom random;
    std::vector<std::string> log;
    // A default GameState counts as no game started.
    EXPECT_EQ(PlayYear(GameState{}, random, [&] { log.emplace_back("yield"); }), Outcome::NoGame);
    EXPECT_TRUE(log.empty()) << "nothing runs before the check";
}

TEST(AdvanceYear, LostYearsAdvanceYearAgeAndSpend) {
    GameState state = StartedGame(2026, 30);
    std::vector<std::string> log;
    ScriptedRandom random({0.0f, 0.5f, kLargestBelowOne}, &log);

    EXPECT_EQ(AdvanceYear(state, random), std::nullopt);
    // One lost year adds 1 to year and age and 64 to the spend, and draws a new entrant count;
    // winners and start age stay.
    EXPECT_EQ(state, (GameState{5'000'001, 55'000, 2027, 31, 30, 64}));
    EXPECT_EQ(AdvanceYear(state, random), std::nullopt);
    EXPECT_EQ(AdvanceYear(state, random), std::nullopt);

    EXPECT_EQ(state, (GameState{10'000'000, 55'000, 2029, 33, 30, 192}));
    EXPECT_EQ(log,
              (std::vector<std::string>{"reseed", "draw", "reseed", "draw", "reseed", "draw"}));
}

TEST(NewGame, AfterAWinRestartsAtThePresentYearAndTheStartAge) {
    GameState state = StartedGame(2026, 30);
    // The first two draws go to the AdvanceYear calls as entrant counts, the other two are the
    // equal picks that win.
    ScriptedRandom random({0.3f, 0.3f, 0.3f, 0.3f});
    ASSERT_EQ(AdvanceYear(state, random), std::nullopt);
    ASSERT_EQ(AdvanceYear(state, random), std::nullopt);
    ASSERT_EQ(PlayYear(state, random, kNoYield), Outcome::Won);

    FixedClock clock(2031);
    // The script is used up by now, so this 0 is the draw NewGame takes and gives 5,000,001
    // entrants.
    random.Push({0.0f});
    NewGame(state, random, clock, kNoYield);

    EXPECT_EQ(state, (GameState{5'000'001, 55'000, 2031, 30, 30, 0}));
}

struct OverflowCase {
    const char* name;
    GameState state;
    const char* counter;  // named in the report
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class AdvanceYearOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(AdvanceYearOverflow, RaisesBeforeTheSumAndLeavesTheStateAlone) {
    GameState state = GetParam().state;
    const GameState before = state;
    ScriptedRandom random;
    const Failure failure = AdvanceYear(state, random);
    // Stops here on success, because reading an empty optional below would be undefined.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, std::string("Overflow: ") + GetParam().counter + " left its range");
    EXPECT_EQ(state, before);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// kMax - 63 is the smallest spend that fails, since adding 64 gives kMax + 1. Each case puts just
// one counter at its limit, so the report must name that one.
INSTANTIATE_TEST_SUITE_P(
    Counters, AdvanceYearOverflow,
    ::testing::Values(
        OverflowCase{"Year", {7'000'000, 55'000, kMax, 30, 30, 0}, "currentYear"},
        OverflowCase{"Age", {7'000'000, 55'000, 2026, kMax, 30, 0}, "currentAge"},
        OverflowCase{"Money", {7'000'000, 55'000, 2026, 30, 30, kMax - 63}, "moneySpent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdvanceYear, ReachesTheLargestCountersWithoutOverflow) {
    // Each counter lands exactly on kMax: the spend is kMax - 64 + 64.
    GameState state{7'000'000, 55'000, kMax - 1, kMax - 1, 30, kMax - 64};
    ScriptedRandom random;
    EXPECT_EQ(AdvanceYear(state, random), std::nullopt);
    EXPECT_EQ(state.currentYear, kMax);
    EXPECT_EQ(state.currentAge, kMax);
    EXPECT_EQ(state.moneySpent, kMax);
}

TEST(SetStartAge, MapsListPositionsToAges) {
    // The age is the position plus 18, so 32749 gives 32767, the largest 16-bit value, and 32750
    // is the first position to overflow.
    const std::vector<std::pair<std::int16_t, std::int32_t>> cases = {
        {0, 18}, {12, 30}, {82, 100}, {32749, 32767}};
    for (const auto& [position, age] : cases) {
        GameState state;
        EXPECT_EQ(SetStartAge(state, position), std::nullopt) << "position " << position;
        EXPECT_EQ(state.startAge, age) << "position " << position;
        EXPECT_EQ(state.currentAge, 0) << "only startAge is set";
    }
}

TEST(SetStartAge, RejectsOverflowAndNoChoice) {
    GameState state;
    state.startAge = 55;
    // Position -1 would give 17, which fits in 16 bits, so it needs a check and a report of its
    // own.
    const std::vector<std::pair<std::int16_t, const char*>> cases = {
        {32750, "Overflow: start age left the 16-bit range"},
        {std::numeric_limits<std::int16_t>::max(), "Overflow: start age left the 16-bit range"},
        {-1, "No age chosen: list position is negative"}};
    for (const auto& [position, report] : cases) {
        EXPECT_EQ(SetStartAge(state, position), Failure(report)) << "position " << position;
    }
    EXPECT_EQ(state.startAge, 55);
}

}  // namespace
}  // namespace quindor
