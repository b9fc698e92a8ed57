#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "GameState.h"
#include "Services.h"

namespace quindor {

// Ends the process with the given status; must not return in the real program.
using EndProcess = std::function<void(int status)>;

// What the window needs from outside: the game's services and a way to end the process.
struct WindowServices {
    RandomSource& random;
    CalendarClock& clock;
    YieldToUi yieldToUi;
    EndProcess endProcess;
};

// What the behaviour asks of the window that shows the game. Texts come as
// the core makes them, lines joined by CR LF.
class GameView {
public:
    virtual ~GameView() = default;

    // The 0-based position chosen in the age list, or -1 when nothing is chosen.
    virtual int ChosenAgePosition() = 0;
    // The age panel shows and the game panel is hidden; the age list has the focus.
    virtual void ShowAgePanel() = 0;
    // The game panel shows, for good, and the play button has the focus.
    virtual void ShowGamePanel() = 0;
    virtual void ShowYear(const std::string& year) = 0;
    virtual void ShowSituation(const std::string& situation) = 0;
    virtual void ShowStatus(const std::string& status) = 0;
    // Tells a screen reader's user the news the window just showed, without
    // moving the focus. Nothing visible changes.
    virtual void Announce(const std::string& news) = 0;

    // Modal message boxes.
    // OK only, no icon.
    virtual void ShowReminder(const std::string& title, const std::string& text) = 0;
    // Yes and No with the information icon. A box that waits for its answer
    // returns it, true for Yes; a box that cannot wait (a web page's) returns
    // nothing and hands the answer to WindowBehaviour::OnWinAnswered later.
    virtual std::optional<bool> AskYesNo(const std::string& title, const std::string& text) = 0;
    // OK only, with the error icon.
    virtual void ShowFatal(const std::string& title, const std::string& text) = 0;
};

// The code behind the game window, the same for every window toolkit: one
// handler per player event, the game state of the run, and the window's rules:
// - one draw at a time: a play click that arrives during a draw's yields is
//   played as its own year once the running one has ended;
// - a won year drops the play clicks still waiting, and the play clicks made
//   while the win box is open: the box is where the player decides, and Yes
//   starts a fresh game;
// - a close during a draw ends the game: nothing more is drawn or shown;
// - any error is fatal: reported, then the process ends with status 1.
class WindowBehaviour {
public:
    WindowBehaviour(GameView& view, WindowServices services);

    // The window was created, before it is first shown.
    void OnStartUp();
    void OnAgeCommandClicked();
    void OnPlayClicked();
    // The answer to the win box, when the box did not return it: true for Yes.
    void OnWinAnswered(bool playAgain);
    // The window is closing (its close box): the game ends at once.
    void OnClose();

    const GameState& State() const { return state_; }
    // Closed, or the process has been told to end: no event is handled any more.
    bool Ended() const { return ended_; }

private:
    void StartGame();
    void PlayOneYear();
    void PlayWaitingYears();
    void TakeWinAnswer(bool playAgain);
    void ShowSituation();
    // Runs a handler body; where the C++ runtime has exceptions, any exception
    // becomes a fatal error report.
    void Guarded(const std::function<void()>& body);
    void Fatal(const std::string& report);
    void End(int status);

    GameView& view_;
    WindowServices services_;
    GameState state_;
    bool busy_ = false;     // a draw or a new game is running
    int waitingPlays_ = 0;  // play clicks that arrived while busy
    bool askingWin_ = false;  // the win box is open and its answer not yet taken
    bool ended_ = false;
};

}  // namespace quindor
