// Randomized play of the real window, offscreen: a seeded stream of events (an
// age or none, Set, play clicks, clicks delivered from inside a draw's yields,
// the win box answered Yes, No or closed, link clicks whose opening fails, close
// requests between and inside draws) with the game's invariants checked after
// every event against a model this test keeps itself.
//
// QUINDOR_RANDOM_PLAY_SEED chooses the stream (a fixed default when unset) and
// QUINDOR_RANDOM_PLAY_EVENTS how many events are played (10000 when unset). A
// failure reports the seed, the number of events and the last events, so the
// run can be repeated exactly.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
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
#include "Game.h"
#include "MainFrm.h"
#include "PostClick.h"
#include "Texts.h"

namespace quindor {
namespace {

using testing::PostClick;

using testing::FixedClock;

constexpr std::uint32_t kDefaultSeed = 20261213;
constexpr long kDefaultEvents = 10'000;
constexpr std::size_t kHistoryShown = 200;
// One draw in this many repeats the draw before it. The second pick of a year
// then equals the first, so about one year in five is won.
constexpr std::uint32_t kRepeatOneIn = 5;
// Years of the calendar clock, one chosen for each new window.
constexpr std::int32_t kEarliestYear = 1990;
constexpr std::int32_t kLatestYear = 2100;
// Events sent to a window after its game ended, before a new window is made.
constexpr int kEventsAfterTheEnd = 2;

struct Link {
    const char* label;
    const char* address;
};
constexpr Link kLinks[] = {{"korvalLabel", "http://www.korval.example/"},
                           {"authorLabel", "mailto:author@korval.example"}};

enum class Answer { Ok, Yes, No, Closed };

const char* Name(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "OK";
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        case Answer::Closed:
            return "closed";
    }
    return "?";
}

// What the services, the yields and the message boxes saw, in order.
enum class Call { Reseed, Draw, Yield, PostedClick, Close, Box };

struct Entry {
    Call call;
    float draw = 0;   // Draw: the value handed out
    QString title{};  // Box
    QString text{};
    QMessageBox::StandardButtons buttons{};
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
            return "message box '" + entry.title.toStdString() + "': " + entry.text.toStdString();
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

QString ForLabel(const std::string& coreText) {
    return QString::fromStdString(coreText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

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
    QString year;
    QString info;
    QString status;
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
    long winBoxClosed = 0;
    long reminders = 0;
    long linkClicks = 0;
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
            Require(box.title == ForLabel(ChoiceReminderTitle()) &&
                        box.text == ForLabel(ChoiceReminderText()) &&
                        box.buttons == QMessageBox::StandardButtons(QMessageBox::Ok),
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
            model_.shown = {ForLabel(YearText(model_.state)), ForLabel(SituationText(model_.state)),
                            ForLabel(StartStatusText())};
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
            const Entry& box = Take(Call::Box);
            Require(box.title == ForLabel(WinMessageTitle()) &&
                        box.text == ForLabel(WinMessageText(state)) &&
                        box.buttons == (QMessageBox::Yes | QMessageBox::No),
                    [&] {
                        return "a won year must show the win box for " +
                               NumberText(state.currentYear) + ", found " + Describe(box);
                    });
            notes_ += std::string(" won-") + Name(box.answer);
            if (box.answer == Answer::Yes) {
                ++tally_.answeredYes;
                NewGame();
            } else {
                if (box.answer == Answer::No) {
                    ++tally_.answeredNo;
                } else {
                    ++tally_.winBoxClosed;
                }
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
        model_.shown = {ForLabel(YearText(state)), ForLabel(SituationText(state)),
                        ForLabel(LossStatusText(lostYear))};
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

// Qt warnings seen while a link click runs: the failed opening reports itself there.
std::vector<QString>* linkWarnings = nullptr;
QtMessageHandler passOnMessage = nullptr;

// Collects the warnings of a link click. The offscreen platform cannot size a
// window from its hints and says so for every message box; that line is dropped.
void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && linkWarnings != nullptr) {
        linkWarnings->push_back(message);
    } else if (message != QStringLiteral("This plugin does not support propagateSizeHints()") &&
               passOnMessage != nullptr) {
        passOnMessage(type, context, message);
    }
}

class RandomPlay : public ::testing::Test {
protected:
    RandomPlay()
        : seed_(EnvNumber("QUINDOR_RANDOM_PLAY_SEED", kDefaultSeed)),
          eventCount_(static_cast<long>(EnvNumber("QUINDOR_RANDOM_PLAY_EVENTS", kDefaultEvents))),
          events_(seed_),
          random_(seed_ ^ 0x5bd1e995u, log_) {
        // Answers every message box as soon as it is the active modal widget.
        answerer_.setInterval(0);
        QObject::connect(&answerer_, &QTimer::timeout, [this] { AnswerBox(); });
        answerer_.start();
        passOnMessage = qInstallMessageHandler(FilterMessage);
    }

    ~RandomPlay() override { qInstallMessageHandler(passOnMessage); }

    static std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0'
                   ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0))
                   : fallback;
    }

    bool Chance(std::uint32_t percent) { return events_() % 100 < percent; }
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(events_); }

    void AnswerBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        Answer answer = Answer::Ok;
        QMessageBox::StandardButton button = QMessageBox::Ok;
        if (box->standardButtons() != QMessageBox::StandardButtons(QMessageBox::Ok)) {
            const std::uint32_t roll = events_() % 100;
            answer = roll < 70 ? Answer::Yes : roll < 85 ? Answer::No : Answer::Closed;
            button = answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No;
        }
        log_.push_back(
            {Call::Box, 0, box->windowTitle(), box->text(), box->standardButtons(), answer});
        QAbstractButton* press = box->button(button);
        if (answer == Answer::Closed || press == nullptr) {
            box->reject();
        } else {
            press->click();
        }
    }

    void NewWindow() {
        window_.reset();
        model_ = Model{};
        model_.clockYear = Uniform(kEarliestYear, kLatestYear);
        clock_ = std::make_unique<FixedClock>(model_.clockYear);
        endStatus_.reset();
        window_ =
            std::make_unique<MainFrm>(WindowServices{random_, *clock_,
                                                     [this] {
                                                         log_.push_back({Call::Yield});
                                                         RunYieldPlan();
                                                         QCoreApplication::processEvents();
                                                     },
                                                     [this](int status) { endStatus_ = status; }});
        window_->show();
        Require(QTest::qWaitForWindowExposed(window_.get()), "the window was not shown");
        ++tally_.windows;
        history_.push_back("new window, clock year " + std::to_string(model_.clockYear));
        CheckInvariants();
    }

    void RunYieldPlan() {
        ++yields_;
        for (const YieldAction& action : plan_) {
            if (action.atYield != yields_) {
                continue;
            }
            if (action.kind == YieldAction::Kind::PostClick) {
                log_.push_back({Call::PostedClick});
                PostClick(Child<QWidget>("play"));
            } else {
                log_.push_back({Call::Close});
                window_->close();
            }
        }
    }

    template <typename T>
    T* Child(const char* name) {
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        Require(child != nullptr, [&] { return std::string("the window has no ") + name; });
        return child;
    }

    void Click(const char* name) { QTest::mouseClick(Child<QWidget>(name), Qt::LeftButton); }

    // Clicks posted at random yields of the event, and perhaps a close after them.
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
            Click("play");
        } else if (!model_.started) {
            const int roll = Uniform(1, 100);
            if (roll <= 35) {
                model_.agePosition = Chance(10) ? -1 : Uniform(0, kAgeCount - 1);
                event = "choose age position " + std::to_string(model_.agePosition);
                Child<QComboBox>("ageCombo")->setCurrentIndex(model_.agePosition);
            } else if (roll <= 90) {
                event = "Set" + (roll > 80 ? PlanYields(Uniform(1, 3), roll > 87) : "");
                Click("ageCommand");
                replay.Set();
            } else if (roll <= 97) {
                event = ClickLink();
            } else {
                event = CloseRequest();
            }
        } else {
            const int roll = Uniform(1, 100);
            if (roll <= 90) {
                event = "play" + (roll > 68 ? PlanYields(Uniform(1, 3), roll > 86) : "");
                Click("play");
                replay.Play();
            } else if (roll <= 97) {
                event = ClickLink();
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

    std::string ClickLink() {
        const Link& link = kLinks[Uniform(0, 1)];
        std::vector<QString> warnings;
        linkWarnings = &warnings;
        Click(link.label);
        linkWarnings = nullptr;
        ++tally_.linkClicks;
        Require(warnings.size() == 1 && warnings[0].contains(QString::fromLatin1(link.address)),
                [&] {
                    return std::string("a click on ") + link.label + " must fail to open " +
                           link.address + " once, with Qt's one warning; warnings: " +
                           QStringList(warnings.begin(), warnings.end()).join(" / ").toStdString();
                });
        return std::string("click ") + link.label;
    }

    std::string CloseRequest() {
        window_->close();
        model_.life = Model::Life::Closed;
        ++tally_.closesBetweenDraws;
        return "close request";
    }

    void CheckInvariants() {
        const bool live = model_.life != Model::Life::Closed;
        Require(window_->isVisible() == live,
                live ? "the window must show" : "a closed window must stay hidden");
        Require(QApplication::activeModalWidget() == nullptr, "a message box is still open");
        Require(Child<QWidget>("ageFrame")->isVisibleTo(window_.get()) == !model_.started &&
                    Child<QWidget>("mainFrame")->isVisibleTo(window_.get()) == model_.started,
                model_.started ? "after Set only the game panel may show"
                               : "before a game only the age panel may show");

        Require(window_->State() == model_.state, [&] {
            return "State() must be the modelled one: year " +
                   NumberText(model_.state.currentYear) + ", age " +
                   NumberText(model_.state.currentAge) + ", spent " +
                   NumberText(model_.state.moneySpent) +
                   "; shown: " + SituationText(window_->State());
        });
        const GameState& state = window_->State();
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

        Require(Child<QLabel>("currentYearLabel")->text() == model_.shown.year &&
                    Child<QLabel>("infoLabel")->text() == model_.shown.info &&
                    Child<QLabel>("statusLabel")->text() == model_.shown.status,
                [&] {
                    return "the labels must show \n" + model_.shown.year.toStdString() + "\n" +
                           model_.shown.info.toStdString() + "\n" +
                           model_.shown.status.toStdString() + "\nbut show\n" +
                           Child<QLabel>("currentYearLabel")->text().toStdString() + "\n" +
                           Child<QLabel>("infoLabel")->text().toStdString() + "\n" +
                           Child<QLabel>("statusLabel")->text().toStdString();
                });
        Require(endStatus_ == (model_.life == Model::Life::Ended ? std::optional<int>(0)
                                                                 : std::optional<int>()),
                model_.life == Model::Life::Ended
                    ? "No or closing the win box must end the process with status 0"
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
    QTimer answerer_;
    std::vector<YieldAction> plan_;
    int yields_ = 0;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<MainFrm> window_;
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
              << tally_.answeredNo << ", box closed " << tally_.winBoxClosed << "), reminders "
              << tally_.reminders << ", link clicks " << tally_.linkClicks
              << ", closes between draws " << tally_.closesBetweenDraws << ", in yields "
              << tally_.closesInYields << std::endl;
    // The stream must have reached every path it is meant to exercise.
    const std::pair<const char*, long> paths[] = {
        {"clicks from inside yields", tally_.clicksInYields},
        {"win box answered Yes", tally_.answeredYes},
        {"win box answered No", tally_.answeredNo},
        {"win box closed", tally_.winBoxClosed},
        {"age reminders", tally_.reminders},
        {"link clicks", tally_.linkClicks},
        {"closes between draws", tally_.closesBetweenDraws},
        {"closes inside yields", tally_.closesInYields}};
    for (const auto& [path, seen] : paths) {
        EXPECT_GT(seen, 0) << "never reached: " << path;
    }
    EXPECT_GT(tally_.yearsWon * 20, tally_.playClicks) << "wins must be frequent: " << Report();
}

}  // namespace
}  // namespace quindor
