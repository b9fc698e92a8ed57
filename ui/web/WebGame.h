#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Services.h"
#include "WindowBehaviour.h"

namespace quindor::web {

// What the page's script does for the game: a few operations on the page's
// elements, addressed by id. Texts are UTF-8, lines joined by LF.
class Page {
public:
    virtual ~Page() = default;
    virtual void SetText(std::string_view id, std::string_view text) = 0;
    virtual void SetHidden(std::string_view id, bool hidden) = 0;
    virtual void Focus(std::string_view id) = 0;
    // Opens the <dialog> modally; its default button takes the focus. Returns
    // at once: the page reports how the box was closed.
    virtual void OpenDialog(std::string_view id) = 0;
    // Says the news in the page's polite live region; nothing visible changes.
    virtual void Announce(std::string_view news) = 0;
};

// The game on a web page: the shared behaviour behind the page's controls.
// A browser cannot wait inside a handler: the yield returns at once and the
// win box answers through WinAnswered. The game ends as closing a desktop
// window would, but the page stays: the window goes away and the page offers
// a new game, once the player has closed the fatal error's box if one is open.
class WebGame {
public:
    WebGame(Page& page, RandomSource& random, CalendarClock& clock);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    void Start();
    // Set was pressed with this 0-based position of the age list, -1 for none.
    void Set(int position);
    void Play();
    void WinAnswered(bool playAgain);
    void FatalClosed();

    bool Ended() const;
    const GameState& State() const;

private:
    class View;
    void End();

    Page& page_;
    std::unique_ptr<View> view_;
    std::unique_ptr<WindowBehaviour> behaviour_;
    bool fatalOpen_ = false;
    bool endWaits_ = false;  // the game has ended; the window goes once the fatal box is closed
};

}  // namespace quindor::web
