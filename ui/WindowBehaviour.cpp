#include "WindowBehaviour.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "Game.h"
#include "Texts.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

// Marks the window busy for the lifetime of the scope, restoring the previous mark.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy), previous_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool previous_;
};

}  // namespace

WindowBehaviour::WindowBehaviour(GameView& view, WindowServices services)
    : view_(view), services_(std::move(services)) {}

void WindowBehaviour::OnStartUp() { view_.ShowAgePanel(); }

void WindowBehaviour::OnAgeCommandClicked() {
    if (ended_) {
        return;
    }
    Guarded([this] {
        const int position = view_.ChosenAgePosition();
        if (!(position > -1)) {
            view_.ShowReminder(ChoiceReminderTitle(), ChoiceReminderText());
            return;
        }
        if (const Failure failure = SetStartAge(state_, static_cast<std::int16_t>(position))) {
            Fatal(*failure);
            return;
        }
        view_.ShowGamePanel();
        StartGame();
        PlayWaitingYears();
    });
}

void WindowBehaviour::OnPlayClicked() {
    if (ended_ || askingWin_) {
        return;
    }
    if (busy_) {
        // A click dispatched during a draw's yield: played as its own year afterwards.
        ++waitingPlays_;
        return;
    }
    Guarded([this] {
        PlayOneYear();
        PlayWaitingYears();
    });
}

void WindowBehaviour::OnWinAnswered(bool playAgain) {
    if (ended_ || !askingWin_) {
        return;
    }
    Guarded([this, playAgain] {
        TakeWinAnswer(playAgain);
        PlayWaitingYears();
    });
}

// Closing ends the game at once, even in the middle of a draw: the running
// handler stops after its yield, waiting play clicks are dropped, and clicks
// still queued are ignored, so nothing more is drawn or shown.
void WindowBehaviour::OnClose() {
    ended_ = true;
    waitingPlays_ = 0;
}

void WindowBehaviour::StartGame() {
    const BusyScope busy(busy_);
    NewGame(state_, services_.random, services_.clock, services_.yieldToUi);
    if (ended_) {
        return;
    }
    const std::string status = StartStatusText();
    view_.ShowStatus(status);
    ShowSituation();
    view_.Announce(NewsText(status, state_));
}

void WindowBehaviour::PlayOneYear() {
    const BusyScope busy(busy_);
    const Outcome outcome = PlayYear(state_, services_.random, services_.yieldToUi);
    if (ended_) {
        return;
    }
    if (outcome == Outcome::NoGame) {
        Fatal("A year was drawn before a game was started");
        return;
    }
    if (outcome == Outcome::Won) {
        // Clicks made before the player saw the win are not a choice to play on.
        waitingPlays_ = 0;
        askingWin_ = true;
        if (const std::optional<bool> answer =
                view_.AskYesNo(WinMessageTitle(), WinMessageText(state_))) {
            TakeWinAnswer(*answer);
        }
        return;
    }
    const std::string status = LossStatusText(state_.currentYear);
    view_.ShowStatus(status);
    if (const Failure failure = AdvanceYear(state_, services_.random)) {
        Fatal(*failure);
        return;
    }
    ShowSituation();
    view_.Announce(NewsText(status, state_));
}

void WindowBehaviour::PlayWaitingYears() {
    while (waitingPlays_ > 0 && !ended_ && !askingWin_) {
        --waitingPlays_;
        PlayOneYear();
    }
}

void WindowBehaviour::TakeWinAnswer(bool playAgain) {
    askingWin_ = false;
    if (playAgain) {
        StartGame();
    } else {
        End(EXIT_SUCCESS);
    }
}

void WindowBehaviour::ShowSituation() {
    view_.ShowYear(YearText(state_));
    view_.ShowSituation(SituationText(state_));
}

// The game's own failures come back as values and are reported where they
// occur. What the toolkits, the services and the standard library throw is
// reported here; a build without exceptions (WebAssembly) has nothing to catch.
void WindowBehaviour::Guarded(const std::function<void()>& body) {
#if defined(__cpp_exceptions)
    try {
        body();
    } catch (const std::exception& error) {
        Fatal(error.what());
    } catch (...) {
        Fatal("Unknown error");
    }
#else
    body();
#endif
}

void WindowBehaviour::Fatal(const std::string& report) {
    std::fprintf(stderr, "%s %s\n", window::kFatalIntro, report.c_str());
    std::fflush(stderr);
    view_.ShowFatal(window::kFatalTitle,
                    std::string(window::kFatalIntro) + std::string(kLineBreak) +
                        std::string(kLineBreak) + report);
    End(EXIT_FAILURE);
}

void WindowBehaviour::End(int status) {
    ended_ = true;
    waitingPlays_ = 0;
    services_.endProcess(status);
}

}  // namespace quindor
