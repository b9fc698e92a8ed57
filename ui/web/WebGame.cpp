#include "WebGame.h"

#include "PageText.h"
#include "WebPage.h"
#include "WindowLayout.h"

namespace quindor::web {

// The GameView on the page: each request becomes operations on the elements
// the layout table names.
class WebGame::View final : public GameView {
public:
    View(Page& page, bool& fatalOpen) : page_(page), fatalOpen_(fatalOpen) {}

    int chosenPosition = -1;

    int ChosenAgePosition() override { return chosenPosition; }

    void ShowAgePanel() override {
        page_.SetHidden(layout::names::kGamePanel, true);
        page_.SetHidden(layout::names::kAgePanel, false);
        page_.Focus(layout::names::kAgeList);
    }

    void ShowGamePanel() override {
        page_.SetHidden(layout::names::kAgePanel, true);
        page_.SetHidden(layout::names::kGamePanel, false);
        page_.Focus(layout::names::kPlay);
    }

    void ShowYear(const std::string& year) override {
        page_.SetText(layout::names::kYear, ForPage(year));
    }
    void ShowSituation(const std::string& situation) override {
        page_.SetText(layout::names::kSituation, ForPage(situation));
    }
    void ShowStatus(const std::string& status) override {
        page_.SetText(layout::names::kStatus, ForPage(status));
    }
    void Announce(const std::string& news) override { page_.Announce(ForPage(news)); }

    void ShowReminder(const std::string& title, const std::string& text) override {
        Open(page::kReminderDialog, page::kReminderTitle, title, page::kReminderText, text);
    }

    std::optional<bool> AskYesNo(const std::string& title, const std::string& text) override {
        Open(page::kWinDialog, page::kWinTitle, title, page::kWinText, text);
        return std::nullopt;
    }

    void ShowFatal(const std::string& title, const std::string& text) override {
        fatalOpen_ = true;
        Open(page::kFatalDialog, page::kFatalTitle, title, page::kFatalText, text);
    }

private:
    void Open(std::string_view dialog, std::string_view titleId, const std::string& title,
              std::string_view textId, const std::string& text) {
        page_.SetText(titleId, ForPage(title));
        page_.SetText(textId, ForPage(text));
        page_.OpenDialog(dialog);
    }

    Page& page_;
    bool& fatalOpen_;
};

WebGame::WebGame(Page& page, RandomSource& random, CalendarClock& clock)
    : page_(page), view_(std::make_unique<View>(page, fatalOpen_)) {
    // On a page the yield has nothing to dispatch: the browser dispatches the
    // next event once the running handler has returned.
    behaviour_ = std::make_unique<WindowBehaviour>(
        *view_, WindowServices{random, clock, [] {}, [this](int) { End(); }});
}

WebGame::~WebGame() = default;

void WebGame::Start() { behaviour_->OnStartUp(); }

void WebGame::Set(int position) {
    view_->chosenPosition = position;
    behaviour_->OnAgeCommandClicked();
}

void WebGame::Play() { behaviour_->OnPlayClicked(); }

void WebGame::WinAnswered(bool playAgain) { behaviour_->OnWinAnswered(playAgain); }

void WebGame::FatalClosed() {
    fatalOpen_ = false;
    if (endWaits_) {
        End();
    }
}

bool WebGame::Ended() const { return behaviour_->Ended(); }

const GameState& WebGame::State() const { return behaviour_->State(); }

void WebGame::End() {
    if (fatalOpen_) {
        endWaits_ = true;
        return;
    }
    endWaits_ = false;
    page_.SetHidden(layout::kWindowName, true);
    page_.SetHidden(page::kEnded, false);
    page_.Focus(page::kNewGame);
}

}  // namespace quindor::web
