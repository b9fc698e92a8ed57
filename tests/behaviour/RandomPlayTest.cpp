// Randomized play of the window's behaviour, the one every toolkit's window
// runs: a seeded stream of events (an age or none, Set, play clicks, clicks
// delivered from inside a draw's yields, the win box answered Yes or No, close
// requests between and inside draws) with the game's invariants checked after
// every event against a model this test keeps itself.
//
// QUINDOR_RANDOM_PLAY_SEED chooses the stream (a fixed default when unset) and
// QUINDOR_RANDOM_PLAY_EVENTS how many events are played (100000 when unset). A
// failure reports the seed, the number of events and the last events, so the
// run can be repeated exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/Fakes.h"
#include "FakeView.h"
#include "Game.h"
#include "Texts.h"
#include "WindowBehaviour.h"

namespace quindor {
namespace {

using testing::FakeView;
using testing::FixedClock;

constexpr std::uint32_t kDefaultSeed = 20261213;
constexpr long kDefaultEvents = 100'000;
constexpr std::size_t kHistoryShown = 200;
// One draw in this many repeats the draw before it. The second pick of a year
// then equals the first, so about one year in five is won.
constexpr std::uint32_t kRepeatOneIn = 5;
// Years of the calendar clock, one chosen for each new window.
constexpr std::int32_t kEarliestYear = 1990;
constexpr std::int32_t kLatestYear = 2100;
// Events sent to a window after its game ended, before a new window is made.
constexpr int kEventsAfterTheEnd = 2;

enum class Answer { Ok, Yes, No };

const char* Name(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "OK";
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
    }
    return "?";
}

// What the services, the yields and the message boxes saw, in order.
enum class Call { Reseed, Draw, Yield, PostedClick, Close, Box };

struct Entry {
    Call call;
    float draw = 0;       // Draw: the value handed out
    std::string title{};  // Box
    std::string text{};
    FakeView::Box::Kind kind = FakeView::Box::Kind::Reminder;
    Answer answer = Answer::Ok;
};

const char* Name(Call call) {
    switch (call) {
        case Call::Reseed:
            return "reseed";
        case Call::Draw:
            return "draw";
        case Call::Yield:
            return "yield";
        case Call::PostedClick:
            return "click posted in a yield";
        case Call::Close:
            return "close in a yield";
        case Call::Box:
            return "message box";
    }
    return "?";
}

std::string Describe(const Entry& entry) {
    switch (entry.call) {
        case Call::Draw:
            return "draw " + std::to_string(entry.draw);
        case Call::Box:
            return "message box '" + entry.title + "': " + entry.text;
        default:
            return Name(entry.call);
    }
}

// Draws from a seeded generator; one draw in kRepeatOneIn repeats the last one.
class RepeatingRandom final : public RandomSource {
public:
    RepeatingRandom(std::uint32_t seed, std::vector<Entry>& log) : engine_(seed), log_(log) {}

    void Reseed() override { log_.push_back({Call::Reseed}); }

    float NextSingle() override {
        if (engine_() % kRepeatOneIn != 0) {
            last_ = static_cast<float>(engine_() >> 8) * 0x1p-24f;  // 24 bits: [0, 1)
        }
        log_.push_back({Call::Draw, last_});
        return last_;
    }

private:
    std::mt19937 engine_;
    std::vector<Entry>& log_;
    float last_ = 0.0f;
};

// Something the yield hook does at one yield of the running event.
struct YieldAction {
    enum class Kind { PostClick, Close };
    int atYield;  // 1-based, counted over the whole event
    Kind kind;
};

// A broken invariant, with what was expected and found.
struct Broken {
    std::string what;
};

void Require(bool holds, const char* what) {
    if (!holds) {
        throw Broken{what};
    }
}

// The message is built only for a broken invariant.
template <typename Message>
void Require(bool holds, const Message& what) {
    if (!holds) {
        throw Broken{what()};
    }
}

// The texts the labels must show.
struct Shown {
    std::string year;
    std::string info;
    std::string status;
};

// What the window must be after each event, kept from the events alone.
struct Model {
    enum class Life { Live, Ended, Closed };
    Life life = Life::Live;
    bool started = false;  // Set started a game: the game panel shows
    int agePosition = -1;  // the age list's choice
    std::int32_t clockYear = 0;
    GameState state;  // what State() must return
    Shown shown;
    int announcements = 0;  // one for each game started and each year lost
    std::string news;       // the last one
    int waitingClicks = 0;  // play clicks taken during a draw, not yet played
};

struct Tally {
    long events = 0;
    long windows = 0;
    long playClicks = 0;  // clicks on play that drew a year, direct or from a yield
    long clicksInYields = 0;
    long yearsLost = 0;
    long yearsWon = 0;
    long answeredYes = 0;
    long answeredNo = 0;
    long droppedAtWin = 0;  // clicks waiting when a year was won
    long reminders = 0;
    long closesBetweenDraws = 0;
    long closesInYields = 0;
};

// Walks the log of one event and moves the model on as the window must have
// moved; any call out of place, such as a draw begun inside another, breaks it.
class Replay {
public:
    Replay(const std::vector<Entry>& log, Model& model, Tally& tally, std::string& notes)
        : log_(log), model_(model), tally_(tally), notes_(notes) {}

    void Set() {
        if (model_.agePosition < 0) {
            const Entry& box = Take(Call::Box);
            Require(box.kind == FakeView::Box::Kind::Reminder &&
                        box.title == ChoiceReminderTitle() && box.text == ChoiceReminderText(),
                    [&] {
                        return "Set without an age must show only the reminder, found " +
                               Describe(box);
                    });
            ++tally_.reminders;
            notes_ += " reminder";
            return;
        }
        model_.started = true;
        model_.state.startAge = kLowestAge + model_.agePosition;
        NewGame();
        PlayWaitingClicks();
    }

    void Play() {
        ++tally_.playClicks;
        Year();
        PlayWaitingClicks();
    }

    // Nothing else may have been drawn or shown.
    void Finish() {
        while (at_ < log_.size() && IsYieldAction(log_[at_])) {
            ++at_;  // a hook action after the end changes nothing
        }
        Require(at_ == log_.size(), [&] {
            return "nothing more may happen in this event, found " + Describe(log_[at_]);
        });
    }

private:
    static bool IsYieldAction(const Entry& entry) {
        return entry.call == Call::PostedClick || entry.call == Call::Close;
    }

    const Entry& Take(Call call) {
        Require(at_ < log_.size(), [&] {
            return std::string("expected ") + Name(call) + ", found the end of the event";
        });
        const Entry& entry = log_[at_];
        Require(entry.call == call, [&] {
            return std::string("expected ") + Name(call) + ", found " + Describe(entry) +
                   " at call " + std::to_string(at_ + 1) + " of the event";
        });
        ++at_;
        return entry;
    }

    // A yield and what its hook did. The hook runs before the yield dispatches
    // events, so a close in a yield comes before every click posted in it.
    void Yield() {
        Take(Call::Yield);
        int posted = 0;
        bool closed = false;
        for (; at_ < log_.size() && IsYieldAction(log_[at_]); ++at_) {
            if (log_[at_].call == Call::PostedClick) {
                ++posted;
            } else {
                closed = true;
            }
        }
        if (model_.life != Model::Life::Live) {
            return;
        }
        if (closed) {
            model_.life = Model::Life::Closed;
            model_.waitingClicks = 0;
            ++tally_.closesInYields;
            notes_ += " closed-in-yield";
        } else {
            model_.waitingClicks += posted;
            tally_.clicksInYields += posted;
        }
    }

    void NewGame() {
        Take(Call::Reseed);
        Yield();
        const float entrants = Take(Call::Draw).draw;
        const std::int32_t age = model_.state.startAge;
        model_.state = {EntrantsFor(entrants), kWinnersPerYear, model_.clockYear, age, age, 0};
        if (model_.life == Model::Life::Live) {
            model_.shown = {YearText(model_.state), SituationText(model_.state), StartStatusText()};
            ++model_.announcements;
            model_.news = NewsText(model_.shown.status, model_.state);
            notes_ += " new-game";
        }
    }

    // One drawn year: its picks always complete, what follows only while the window lives.
    void Year() {
        Take(Call::Reseed);
        Yield();
        const float first = Take(Call::Draw).draw;
        Yield();
        Take(Call::Reseed);
        Yield();
        const float second = Take(Call::Draw).draw;
        if (model_.life != Model::Life::Live) {
            return;
        }
        GameState& state = model_.state;
        const std::int32_t quotient = state.participantCount / state.winnerCount;
        if (PickFor(first, quotient) == PickFor(second, quotient)) {
            ++tally_.yearsWon;
            // Clicks made before the player saw the win are dropped.
            tally_.droppedAtWin += model_.waitingClicks;
            model_.waitingClicks = 0;
            const Entry& box = Take(Call::Box);
            Require(box.kind == FakeView::Box::Kind::YesNo && box.title == WinMessageTitle() &&
                        box.text == WinMessageText(state),
                    [&] {
                        return "a won year must show the win box for " +
                               NumberText(state.currentYear) + ", found " + Describe(box);
                    });
            notes_ += std::string(" won-") + Name(box.answer);
            if (box.answer == Answer::Yes) {
                ++tally_.answeredYes;
                NewGame();
            } else {
                ++tally_.answeredNo;
                model_.life = Model::Life::Ended;
                model_.waitingClicks = 0;
            }
            return;
        }
        ++tally_.yearsLost;
        Take(Call::Reseed);
        const float entrants = Take(Call::Draw).draw;
        const std::int32_t lostYear = state.currentYear;
        state.participantCount = EntrantsFor(entrants);
        ++state.currentYear;
        ++state.currentAge;
        state.moneySpent += kFeePerYear;
        model_.shown = {YearText(state), SituationText(state), LossStatusText(lostYear)};
        ++model_.announcements;
        model_.news = NewsText(model_.shown.status, state);
        notes_ += " lost";
    }

    void PlayWaitingClicks() {
        while (model_.waitingClicks > 0 && model_.life == Model::Life::Live) {
            --model_.waitingClicks;
            ++tally_.playClicks;
            notes_ += " |";
            Year();
        }
    }

    const std::vector<Entry>& log_;
    Model& model_;
    Tally& tally_;
    std::string& notes_;
    std::size_t at_ = 0;
};

class RandomPlay : public ::testing::Test {
protected:
    RandomPlay()
        : seed_(EnvNumber("QUINDOR_RANDOM_PLAY_SEED", kDefaultSeed)),
          eventCount_(static_cast<long>(EnvNumber("QUINDOR_RANDOM_PLAY_EVENTS", kDefaultEvents))),
          events_(seed_),
          random_(seed_ ^ 0x5bd1e995u, log_) {}

    static std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0'
                   ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0))
                   : fallback;
    }

    bool Chance(std::uint32_t percent) { return events_() % 100 < percent; }
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(events_); }

    // The window's boxes are answered at once: the reminder with OK, the win
    // box with Yes or No.
    void Opened(const FakeView::Box& box) {
        Answer answer = Answer::Ok;
        if (box.kind == FakeView::Box::Kind::YesNo) {
            answer = events_() % 100 < 80 ? Answer::Yes : Answer::No;
        }
        log_.push_back({Call::Box, 0, box.title, box.text, box.kind, answer});
        answer_ = answer;
    }

    void NewWindow() {
        behaviour_.reset();
        view_ = std::make_unique<FakeView>();
        view_->onBox = [this](const FakeView::Box& box) { Opened(box); };
        view_->answerYes = [this] { return answer_ == Answer::Yes; };
        model_ = Model{};
        model_.clockYear = Uniform(kEarliestYear, kLatestYear);
        clock_ = std::make_unique<FixedClock>(model_.clockYear);
        endStatus_.reset();
        behaviour_ = std::make_unique<WindowBehaviour>(
            *view_, WindowServices{random_, *clock_,
                                   [this] {
                                       log_.push_back({Call::Yield});
                                       RunYieldPlan();
                                   },
                                   [this](int status) { endStatus_ = status; }});
        behaviour_->OnStartUp();
        ++tally_.windows;
        history_.push_back("new window, clock year " + std::to_string(model_.clockYear));
        CheckInvariants();
    }

    // What the window's event dispatch does at this yield: a close request is
    // handled at once, then the clicks that arrived meanwhile.
    void RunYieldPlan() {
        ++yields_;
        int clicks = 0;
        for (const YieldAction& action : plan_) {
            if (action.atYield != yields_) {
                continue;
            }
            if (action.kind == YieldAction::Kind::PostClick) {
                log_.push_back({Call::PostedClick});
                ++clicks;
            } else {
                log_.push_back({Call::Close});
                behaviour_->OnClose();
            }
        }
        for (int i = 0; i < clicks; ++i) {
            behaviour_->OnPlayClicked();
        }
    }

    // Clicks delivered at random yields of the event, and perhaps a close after them.
    std::string PlanYields(int clicks, bool close) {
        std::string description;
        for (int i = 0; i < clicks; ++i) {
            plan_.push_back({Uniform(1, 6), YieldAction::Kind::PostClick});
            description += " click@" + std::to_string(plan_.back().atYield);
        }
        if (close) {
            plan_.push_back({Uniform(1, 6), YieldAction::Kind::Close});
            description += " close@" + std::to_string(plan_.back().atYield);
        }
        return description;
    }

    // One event chosen for the panel that shows, then the check of every invariant.
    void PlayOneEvent() {
        log_.clear();
        plan_.clear();
        yields_ = 0;
        std::string event;
        std::string notes;
        Replay replay(log_, model_, tally_, notes);

        if (model_.life != Model::Life::Live) {
            event = "click on play after the end";
            behaviour_->OnPlayClicked();
        } else if (!model_.started) {
            const int roll = Uniform(1, 100);
            if (roll <= 35) {
                model_.agePosition = Chance(10) ? -1 : Uniform(0, kAgeCount - 1);
                event = "choose age position " + std::to_string(model_.agePosition);
                view_->agePosition = model_.agePosition;
            } else if (roll <= 95) {
                event = "Set" + (roll > 80 ? PlanYields(Uniform(1, 3), roll > 90) : "");
                behaviour_->OnAgeCommandClicked();
                replay.Set();
            } else {
                event = CloseRequest();
            }
        } else {
            const int roll = Uniform(1, 100);
            if (roll <= 97) {
                event = "play" + (roll > 68 ? PlanYields(Uniform(1, 3), roll > 90) : "");
                behaviour_->OnPlayClicked();
                replay.Play();
            } else {
                event = CloseRequest();
            }
        }
        replay.Finish();
        ++tally_.events;
        history_.push_back("#" + std::to_string(tally_.events) + " " + event + " ->" + notes);
        if (history_.size() > kHistoryShown) {
            history_.pop_front();
        }
        CheckInvariants();
    }

    std::string CloseRequest() {
        behaviour_->OnClose();
        model_.life = Model::Life::Closed;
        ++tally_.closesBetweenDraws;
        return "close request";
    }

    void CheckInvariants() {
        Require(behaviour_->Ended() == (model_.life != Model::Life::Live),
                model_.life == Model::Life::Live ? "a live window must handle events"
                                                 : "an ended window must handle no event");
        Require(view_->panel == (model_.started ? FakeView::Panel::Game : FakeView::Panel::Age),
                model_.started ? "after Set only the game panel may show"
                               : "before a game only the age panel may show");

        Require(behaviour_->State() == model_.state, [&] {
            return "State() must be the modelled one: year " +
                   NumberText(model_.state.currentYear) + ", age " +
                   NumberText(model_.state.currentAge) + ", spent " +
                   NumberText(model_.state.moneySpent) +
                   "; shown: " + SituationText(behaviour_->State());
        });
        const GameState& state = behaviour_->State();
        if (model_.started) {
            const std::int32_t years = state.currentYear - model_.clockYear;
            Require(state.participantCount > kEntrantBase &&
                        state.participantCount <= kEntrantBase + kEntrantSpan,
                    [&] { return "entrants out of range: " + NumberText(state.participantCount); });
            Require(state.winnerCount == kWinnersPerYear, "winners must be 55000");
            Require(years >= 0 && state.currentAge == kLowestAge + model_.agePosition + years &&
                        state.moneySpent == kFeePerYear * years,
                    "age and money must follow the years since the game's start");
        }

        Require(view_->year == model_.shown.year && view_->situation == model_.shown.info &&
                    view_->status == model_.shown.status,
                [&] {
                    return "the window must show \n" + model_.shown.year + "\n" +
                           model_.shown.info + "\n" + model_.shown.status + "\nbut shows\n" +
                           view_->year + "\n" + view_->situation + "\n" + view_->status;
                });
        Require(static_cast<int>(view_->announced.size()) == model_.announcements &&
                    (model_.announcements == 0 ||
                     view_->announced.back() == model_.news),
                [&] {
                    return "each game and each lost year is announced once, with its status "
                           "and situation; " +
                           std::to_string(view_->announced.size()) + " announced, expected " +
                           std::to_string(model_.announcements);
                });
        Require(endStatus_ == (model_.life == Model::Life::Ended ? std::optional<int>(0)
                                                                 : std::optional<int>()),
                model_.life == Model::Life::Ended
                    ? "No in the win box must end the process with status 0"
                    : "the process must not be ended");
    }

    std::string Report() const {
        std::ostringstream report;
        report << "seed " << seed_ << " (QUINDOR_RANDOM_PLAY_SEED=" << seed_ << "), after "
               << tally_.events << " events in " << tally_.windows << " windows; the last "
               << history_.size() << ":\n";
        for (const std::string& line : history_) {
            report << "  " << line << "\n";
        }
        return report.str();
    }

    const std::uint32_t seed_;
    const long eventCount_;
    std::mt19937 events_;
    std::vector<Entry> log_;  // calls of the running event
    RepeatingRandom random_;
    Answer answer_ = Answer::Ok;
    std::vector<YieldAction> plan_;
    int yields_ = 0;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<FakeView> view_;
    std::unique_ptr<WindowBehaviour> behaviour_;
    std::optional<int> endStatus_;
    Model model_;
    Tally tally_;
    std::deque<std::string> history_;
};

TEST_F(RandomPlay, KeepsEveryInvariantAfterEveryEvent) {
    std::cout << "random play: seed " << seed_ << ", " << eventCount_ << " events" << std::endl;
    try {
        NewWindow();
        while (tally_.events < eventCount_) {
            PlayOneEvent();
            if (model_.life != Model::Life::Live) {
                for (int i = 0; i < kEventsAfterTheEnd; ++i) {
                    PlayOneEvent();
                }
                NewWindow();
            }
        }
    } catch (const Broken& broken) {
        FAIL() << broken.what << "\n" << Report();
    }

    std::cout << "random play: " << tally_.events << " events in " << tally_.windows
              << " windows; play clicks " << tally_.playClicks << " (of them "
              << tally_.clicksInYields << " from inside yields), years lost " << tally_.yearsLost
              << ", won " << tally_.yearsWon << " (Yes " << tally_.answeredYes << ", No "
              << tally_.answeredNo << "; waiting clicks dropped " << tally_.droppedAtWin
              << "), reminders " << tally_.reminders << ", closes between draws " << tally_.closesBetweenDraws << ", in yields "
              << tally_.closesInYields << std::endl;
    // The stream must have reached every path it is meant to exercise.
    const std::pair<const char*, long> paths[] = {
        {"clicks from inside yields", tally_.clicksInYields},
        {"win box answered Yes", tally_.answeredYes},
        {"win box answered No", tally_.answeredNo},
        {"clicks waiting at a win", tally_.droppedAtWin},
        {"age reminders", tally_.reminders},
        {"closes between draws", tally_.closesBetweenDraws},
        {"closes inside yields", tally_.closesInYields}};
    for (const auto& [path, seen] : paths) {
        EXPECT_GT(seen, 0) << "never reached: " << path;
    }
    EXPECT_GT(tally_.yearsWon * 20, tally_.playClicks) << "wins must be frequent: " << Report();
}

}  // namespace
}  // namespace quindor
