// The window's behaviour without a toolkit: what each player event shows, asks
// and draws, with scripted draws and a yield that can deliver clicks and a
// close in the middle of a draw, as a window's event dispatch would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../core/Fakes.h"
#include "FakeView.h"
#include "WindowBehaviour.h"

namespace quindor {
namespace {

using testing::FakeView;
using testing::FixedClock;
using testing::ScriptedRandom;
using Box = FakeView::Box;
using Calls = std::vector<std::string>;

// The clock year of a plain Behaviour test, so a game starts in 2026 and each lost year moves it
// on by one. The expected texts spell 2026, 2027 and 2028 out as literals, so changing this value
// means changing them too.
constexpr std::int32_t kYear = 2026;
// The largest float below 1, as floats just under 1 are 2^-24 apart. It is the top end of a draw
// in [0, 1): as an entrant draw it gives 10000000 participants, where 0.0f gives 5000001.
constexpr float kLastDraw = 1.0f - 0x1p-24f;
// Two picks from opposite ends of the range never match, so the year is lost. A lost year that
// runs to its end takes a third draw for the next year's entrants, which this list leaves out.
const std::vector<float> kLosingPicks = {0.0f, kLastDraw};
// Equal draws give equal picks whatever the number of entrants, so the year is won.
const std::vector<float> kWinningPicks = {0.5f, 0.5f};

// The calls of one year's two picks. It holds three yields, and the tests that click or close at a
// given yield count on that: the first two come before and after the first draw, the third just
// before the second draw.
const Calls kDrawnYear = {"reseed", "yield", "draw", "yield", "reseed", "yield", "draw"};
// What a lost year adds after its picks: the draw of the next year's entrants. There is no yield
// in it, so no click or close can arrive between the loss and the new year.
const Calls kAdvance = {"reseed", "draw"};
// Starting a game takes a single draw, for the entrants, with one yield before it.
const Calls kNewGame = {"reseed", "yield", "draw"};

// Appends the sequences in the given order, so an expected log reads as its steps: kDrawnYear with
// kAdvance makes 7 + 2 = 9 calls, the whole of a lost year.
Calls Joined(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Wires a real WindowBehaviour to a fake view, a fixed clock, scripted draws and a yield hook. A
// test pushes its draws, sends an event, and then compares the view, the state and the call log.
// Events run to their end before they return, so the results can be checked on the next line.
class Behaviour : public ::testing::Test {
protected:
    // The clock year is a parameter so that a derived fixture can start at another time. Start-up
    // is already done when a test body begins.
    explicit Behaviour(std::int32_t clockYear = kYear) : clock(clockYear) {
        behaviour.OnStartUp();
    }

    // Chooses an age and presses Set; the entrant draw is scripted.
    void StartAt(int position, float entrantDraw = 0.5f) {
        // Position 0 is age 18, so position 12 is 30 and position 82 is 100. The position and the
        // draw must be in place before the click, which uses both at once.
        view.agePosition = position;
        random.Push({entrantDraw});
        behaviour.OnAgeCommandClicked();
    }

    // A lost year needs three draws: two picks and the next entrants. A won year needs two, plus
    // one if a new game follows.
    void PlayYear(const std::vector<float>& draws) {
        random.Push(draws);
        behaviour.OnPlayClicked();
    }

    // The first yield delivers one more play click, as if the player clicked during the draw.
    void ClickPlayAtFirstYield() {
        // The flag lives in the stored lambda and lasts from one yield to the next. Without it the
        // extra year's own yields would click again, and each year would bring more years. What
        // counts as the first yield depends on when this is called: before Set it is the new
        // game's, after StartAt it is the next year's.
        onYield = [this, done = false]() mutable {
            if (!done) {
                done = true;
                behaviour.OnPlayClicked();
            }
        };
    }

    Calls calls;  // reseeds, draws and yields, in order
    // Writes its reseeds and draws to the same log as the yield callback, which is what lets a
    // test check their order against each other.
    ScriptedRandom random{{}, &calls};
    FixedClock clock;
    FakeView view;
    // Left empty, a yield is only logged. Tests set it to act in the middle of a draw.
    std::function<void()> onYield;
    // Stays empty until the behaviour asks for the process to end, so "not ended" differs from
    // "ended with status 0".
    std::optional<int> endStatus;
    // Declared last because its initializer uses the members above, and members are built in the
    // order of declaration.
    WindowBehaviour behaviour{view, WindowServices{random, clock,
                                                   [this] {
                                                       // Logged before the hook runs, so anything a click
                                                       // wrongly draws from inside the yield shows up right
                                                       // after this entry and breaks the expected sequence.
                                                       calls.push_back("yield");
                                                       if (onYield) {
                                                           onYield();
                                                       }
                                                   },
                                                   [this](int status) { endStatus = status; }}};
};

TEST_F(Behaviour, StartsOnTheAgePanelWithNothingShown) {
    EXPECT_EQ(view.panel, FakeView::Panel::Age);
    EXPECT_TRUE(view.year.empty() && view.situation.empty() && view.status.empty());
    EXPECT_TRUE(view.announced.empty());
    EXPECT_TRUE(calls.empty());
}

// The second click shows that the reminder is not a one-time message and that the first one left
// the window usable.
TEST_F(Behaviour, SetWithoutAnAgeRemindsEachTimeAndStaysOnTheAgePanel) {
    behaviour.OnAgeCommandClicked();
    behaviour.OnAgeCommandClicked();

    ASSERT_EQ(view.boxes.size(), 2u);
    for (const Box& box : view.boxes) {
        EXPECT_EQ(box.kind, Box::Kind::Reminder);
        EXPECT_EQ(box.title, "Important");
        EXPECT_EQ(box.text, "Please make your choice!");
    }
    EXPECT_EQ(view.panel, FakeView::Panel::Age);
    EXPECT_EQ(behaviour.State(), GameState{});
    EXPECT_TRUE(calls.empty());
}

// Each parameter is a list position and the age it must give.
class AgeChoice : public Behaviour, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgeChoice, StartsTheGameAtTheChosenAgeAndThePresentYearAndAnnouncesIt) {
    const auto [position, age] = GetParam();
    StartAt(position, 0.0f);

    EXPECT_EQ(view.panel, FakeView::Panel::Game);
    EXPECT_EQ(view.year, "2026");
    EXPECT_EQ(view.status, "Please try to win USA Green Card.");
    const std::string years = std::to_string(age) + " years old";
    EXPECT_EQ(view.situation,
              "There are currently 5000001 participants in the USA Green Card lottery in the "
              "year 2026.\r\n"
              "There will be 55000 USA Green Card winners in the year 2026.\r\n"
              "In the year 2026 you will be " + years + ".\r\n"
              "You have spent $0 until now.");
    EXPECT_EQ(view.announced,
              Calls{"Please try to win USA Green Card. Now it is 2026: you are " + years +
                    " and have spent $0."});
    // The whole start is one reseed, yield and draw; no year is played by itself.
    EXPECT_EQ(calls, kNewGame);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, AgeChoice,
                         ::testing::Values(std::pair{0, 18}, std::pair{82, 100}));

TEST_F(Behaviour, LostYearReportsThatYearThenShowsAndAnnouncesTheNext) {
    StartAt(12);
    // Drops the calls of the new game, so the comparison below covers the lost year alone.
    calls.clear();
    PlayYear({0.0f, kLastDraw, kLastDraw});  // lost, then ten million entrants

    const std::string lost =
        "Unfortunately you did not win the USA Green Card in the year 2026. Please try again.";
    // The status names the year that was lost, 2026, while the year label and the situation
    // already show 2027.
    EXPECT_EQ(view.status, lost);
    EXPECT_EQ(view.year, "2027");
    EXPECT_EQ(view.situation,
              "There are currently 10000000 participants in the USA Green Card lottery in the "
              "year 2027.\r\n"
              "There will be 55000 USA Green Card winners in the year 2027.\r\n"
              "In the year 2027 you will be 31 years old.\r\n"
              "You have spent $64 until now.");
    ASSERT_EQ(view.announced.size(), 2u);
    EXPECT_EQ(view.announced[1], lost + " Now it is 2027: you are 31 years old and have spent $64.");
    EXPECT_EQ(calls, Joined({kDrawnYear, kAdvance}));
    EXPECT_TRUE(view.boxes.empty());
}

// Two losses take the game from 2026 and age 40 to 2028 and age 42, which the win box must show.
// Yes then goes back to the clock's year, the chosen age and $0 instead of carrying on from 2028.
TEST_F(Behaviour, WonYearAnsweredYesStartsAgainFromThePresentYearAndAge) {
    StartAt(22);
    PlayYear({0.0f, kLastDraw, 0.5f});
    PlayYear({0.0f, kLastDraw, 0.5f});
    view.answerYes = [] { return true; };
    PlayYear({0.5f, 0.5f, 0.0f});  // won; the new game draws 5000001 entrants

    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].kind, Box::Kind::YesNo);
    EXPECT_EQ(view.boxes[0].title, "Congratulations!");
    EXPECT_EQ(view.boxes[0].text,
              "You win USA Green Card!\r\nNow is the year 2028.\r\nYou are now 42 years old.\r\n"
              "Do you want to play again?");
    EXPECT_EQ(view.year, "2026");
    EXPECT_EQ(view.status, "Please try to win USA Green Card.");
    EXPECT_EQ(behaviour.State(), (GameState{5'000'001, 55'000, 2026, 40, 40, 0}));
    EXPECT_EQ(view.panel, FakeView::Panel::Game);
    EXPECT_EQ(view.announced.back(),
              "Please try to win USA Green Card. Now it is 2026: you are 40 years old and have "
              "spent $0.");
    EXPECT_FALSE(endStatus.has_value());
}

TEST_F(Behaviour, WonYearAnsweredNoEndsTheProcessAtOnceWithSuccess) {
    StartAt(0);
    const GameState before = behaviour.State();
    view.answerYes = [] { return false; };
    PlayYear(kWinningPicks);
    // Cleared after the win, so the last check covers only the two clicks that follow. The age is
    // still chosen, so a Set that was handled would draw.
    calls.clear();
    behaviour.OnPlayClicked();  // anything after the end is not handled
    behaviour.OnAgeCommandClicked();

    EXPECT_EQ(endStatus, 0);
    EXPECT_TRUE(behaviour.Ended());
    EXPECT_EQ(view.boxes.size(), 1u) << "no further dialog";
    EXPECT_EQ(view.status, "Please try to win USA Green Card.");
    EXPECT_EQ(behaviour.State(), before) << "a won year changes nothing";
    EXPECT_TRUE(calls.empty());
}

TEST_F(Behaviour, PlayClickDuringADrawIsPlayedAsItsOwnYearAfterwards) {
    StartAt(10);
    calls.clear();
    ClickPlayAtFirstYield();
    // Three draws for each year. The click made at the first yield must wait, or its draws would
    // mix with those of the running year.
    PlayYear({0.0f, kLastDraw, 0.5f, 0.0f, kLastDraw, 0.5f});  // two lost years

    EXPECT_EQ(calls, Joined({kDrawnYear, kAdvance, kDrawnYear, kAdvance}))
        << "the second year starts after the first has ended";
    EXPECT_EQ(view.year, "2028");
    EXPECT_EQ(view.status,
              "Unfortunately you did not win the USA Green Card in the year 2027. Please try "
              "again.");
    EXPECT_EQ(view.announced.size(), 3u) << "the game and each year";
}

TEST_F(Behaviour, PlayClickDuringTheFirstNewGameWaitsForTheGame) {
    // Set is pressed by hand instead of through StartAt, because the script must hold the entrants
    // and a whole lost year before the click.
    view.agePosition = 0;
    ClickPlayAtFirstYield();
    random.Push({0.5f, 0.0f, kLastDraw, 0.5f});
    behaviour.OnAgeCommandClicked();

    EXPECT_TRUE(view.boxes.empty()) << "no draw on the empty state, no error";
    EXPECT_FALSE(endStatus.has_value());
    EXPECT_EQ(calls, Joined({kNewGame, kDrawnYear, kAdvance}));
    EXPECT_EQ(view.year, "2027");
}

// The player clicked on during the winning draw, then decides in the win box:
// the clicks made before the decision are not played, whatever the answer.
struct WaitingAtWinCase {
    const char* name;
    bool answerYes;
    Calls calls;
    std::optional<int> endStatus;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const WaitingAtWinCase& c, std::ostream* os) { *os << c.name; }

class WaitingAtWin : public Behaviour, public ::testing::WithParamInterface<WaitingAtWinCase> {};

TEST_P(WaitingAtWin, PlayClicksWaitingWhenAYearIsWonAreDropped) {
    const WaitingAtWinCase& c = GetParam();
    StartAt(0);
    calls.clear();
    int yield = 0;
    onYield = [&] {
        // The limit of three matches the yields of the winning draw. After Yes the new game's
        // yield is the fourth and brings no click, so a year played afterwards could only come
        // from a click that should have been dropped.
        if (++yield <= 3) {
            behaviour.OnPlayClicked();  // three clicks during the winning draw
        }
    };
    view.answerYes = [&] { return c.answerYes; };
    // With the answer No the third draw is left unused; the expected calls show that nothing asked
    // for it.
    PlayYear({0.5f, 0.5f, 0.0f});  // won; then a new game's entrants

    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(endStatus, c.endStatus);
    EXPECT_EQ(view.year, "2026");
    EXPECT_EQ(behaviour.State().moneySpent, 0);
}

// Yes adds exactly one new game to the winning draw, No adds nothing and ends with status 0. An
// empty status means the process was not ended.
INSTANTIATE_TEST_SUITE_P(
    Behaviour, WaitingAtWin,
    ::testing::Values(WaitingAtWinCase{"AnsweredYes", true, Joined({kDrawnYear, kNewGame}), {}},
                      WaitingAtWinCase{"AnsweredNo", false, kDrawnYear, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A win box that cannot wait for its answer (a web page's): the answer comes
// later through OnWinAnswered, with the same outcome as a box that waits.
// Play clicks made while the box is open, and answers nobody asked for, change
// nothing.
struct AnswerLaterCase {
    const char* name;
    bool playAgain;
    Calls callsAfterAnswer;
    std::optional<int> endStatus;
    std::string year;
};

void PrintTo(const AnswerLaterCase& c, std::ostream* os) { *os << c.name; }

class WinAnsweredLater : public Behaviour, public ::testing::WithParamInterface<AnswerLaterCase> {};

// The win falls in 2027, after one lost year, so the year label tells the answers apart: Yes
// returns to 2026, No leaves 2027.
TEST_P(WinAnsweredLater, TakesTheAnswerWhenItComesAndIgnoresPlayClicksMeanwhile) {
    const AnswerLaterCase& c = GetParam();
    StartAt(12);
    PlayYear({0.0f, kLastDraw, 0.5f});  // lost 2026
    // Must be set before the winning click, since the view reads it as the box opens.
    view.answerLater = true;
    PlayYear({0.5f, 0.5f});  // won 2027
    ASSERT_EQ(view.boxes.size(), 1u);
    const GameState atWin = behaviour.State();

    calls.clear();
    behaviour.OnPlayClicked();  // the page's box is modal, but a click must not draw regardless
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(behaviour.State(), atWin);
    EXPECT_FALSE(endStatus.has_value()) << "nothing ends before the answer";

    // Pushed before the answer, because Yes starts the new game inside OnWinAnswered.
    random.Push({0.0f});  // the new game's entrants, if there is one
    behaviour.OnWinAnswered(c.playAgain);
    EXPECT_EQ(calls, c.callsAfterAnswer);
    EXPECT_EQ(endStatus, c.endStatus);
    EXPECT_EQ(view.year, c.year);

    calls.clear();
    const GameState afterAnswer = behaviour.State();
    // The first answer used up the open question. After Yes, a second one taken as valid would
    // throw away the game just started.
    behaviour.OnWinAnswered(true);  // no box is open any more
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(behaviour.State(), afterAnswer);
    EXPECT_EQ(view.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Behaviour, WinAnsweredLater,
    ::testing::Values(AnswerLaterCase{"Yes", true, kNewGame, {}, "2026"},
                      AnswerLaterCase{"No", false, {}, 0, "2027"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, AnswerWithoutAWinBoxChangesNothing) {
    StartAt(0);
    const GameState before = behaviour.State();
    calls.clear();
    behaviour.OnWinAnswered(true);
    // Both answers are tried, since each would show in its own way: Yes as new calls, No as an end
    // status.
    behaviour.OnWinAnswered(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(behaviour.State(), before);
    EXPECT_FALSE(endStatus.has_value());
}

TEST_F(Behaviour, PlayClickDuringTheNewGameAfterYesIsPlayed) {
    StartAt(0);
    calls.clear();
    // The hook is set only when the win box opens, so its click falls in the new game's yield. The
    // same click during the winning draw would be dropped.
    view.onBox = [&](const Box&) {
        onYield = [this, done = false]() mutable {
            if (!done) {
                done = true;
                behaviour.OnPlayClicked();  // clicked after deciding, while the game starts
            }
        };
    };
    // In order: two equal picks that win, the new game's entrants, two picks that lose, and the
    // entrants for 2027.
    PlayYear({0.5f, 0.5f, 0.0f, 0.0f, kLastDraw, 0.5f});

    EXPECT_EQ(calls, Joined({kDrawnYear, kNewGame, kDrawnYear, kAdvance}));
    EXPECT_EQ(view.year, "2027");
}

// Closing the window from inside a draw's yields: the year in progress ends
// with nothing shown, and the clicks that were waiting are never played.
struct CloseCase {
    const char* name;
    std::vector<float> draws;
    int clicksBeforeClose;  // delivered at the first yields, before the close
    int closeAtYield;       // 1-based yield of the first year
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseMidDraw : public Behaviour, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseMidDraw, EndsTheGameWithNothingMoreDrawnOrShown) {
    const CloseCase& c = GetParam();
    StartAt(0);
    calls.clear();
    // A full copy, taken after the game has started, to compare with what the view holds after the
    // close.
    const FakeView shownBefore = view;
    int yield = 0;
    onYield = [&] {
        ++yield;
        if (yield <= c.clicksBeforeClose) {
            behaviour.OnPlayClicked();
        }
        // The close comes in the middle of a running year, which still returns through its
        // remaining steps. That is why the whole of kDrawnYear is expected even for a close at the
        // first yield, but no kAdvance and no box.
        if (yield == c.closeAtYield) {
            behaviour.OnClose();
            behaviour.OnPlayClicked();  // a click already queued when the window closed
        }
    };
    PlayYear(c.draws);

    EXPECT_EQ(calls, kDrawnYear) << "only the year in progress was drawn";
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(view.status, shownBefore.status);
    EXPECT_EQ(view.situation, shownBefore.situation);
    EXPECT_EQ(view.announced, shownBefore.announced);
    EXPECT_FALSE(endStatus.has_value()) << "a close ends through the event loop, with status 0";
}

// The cases cover a close before either pick is drawn, a close just before the pick that would
// have won, and a close at yield 3 with the clicks of yields 1 and 2 still waiting.
INSTANTIATE_TEST_SUITE_P(
    Behaviour, CloseMidDraw,
    ::testing::Values(CloseCase{"LostYearClosedAtFirstYield", kLosingPicks, 0, 1},
                      CloseCase{"WonYearClosedAtLastYield", kWinningPicks, 0, 3},
                      CloseCase{"ClosedWhileClicksWait", kLosingPicks, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviour, CloseDuringTheFirstNewGameShowsNoGame) {
    view.agePosition = 0;
    // A new game yields once, before its draw, so this closes the window one time. The entrants
    // are still drawn, but the game is never shown or announced.
    onYield = [this] { behaviour.OnClose(); };
    behaviour.OnAgeCommandClicked();

    EXPECT_EQ(calls, kNewGame);
    EXPECT_TRUE(view.status.empty() && view.year.empty() && view.announced.empty());
}

// Starts the clock at 2147483647, the last year a 32-bit integer can hold, so the first lost year
// cannot move on to the next.
class NearTheEndOfTime : public Behaviour {
protected:
    NearTheEndOfTime() : Behaviour(std::numeric_limits<std::int32_t>::max()) {}
};

TEST_F(NearTheEndOfTime, OverflowIsReportedAsFatalAndEndsWithFailure) {
    StartAt(0);
    ::testing::internal::CaptureStderr();
    PlayYear(kLosingPicks);
    // Reading the text also ends the capture, which was opened after the start so that it holds
    // only what the lost year wrote.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(endStatus, 1);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].kind, Box::Kind::Fatal);
    EXPECT_EQ(view.boxes[0].title, "Quindor");
    // The same error must reach both the player's box and stderr; the checks look for one word and
    // leave the rest of the wording free.
    EXPECT_NE(view.boxes[0].text.find("Overflow"), std::string::npos) << view.boxes[0].text;
    EXPECT_NE(stderrText.find("Overflow"), std::string::npos) << stderrText;
    EXPECT_EQ(behaviour.State().currentYear, std::numeric_limits<std::int32_t>::max())
        << "the state is left as it was";
}

}  // namespace
}  // namespace quindor
