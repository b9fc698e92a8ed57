#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowBehaviour.h"

namespace quindor::testing {

// A window without a toolkit: remembers what the behaviour showed and asked,
// and answers the Yes/No box as told.
class FakeView final : public GameView {
public:
    enum class Panel { None, Age, Game };

    struct Box {
        enum class Kind { Reminder, YesNo, Fatal };
        Kind kind;
        std::string title;
        std::string text;
    };

    int ChosenAgePosition() override { return agePosition; }
    void ShowAgePanel() override { panel = Panel::Age; }
    void ShowGamePanel() override { panel = Panel::Game; }
    void ShowYear(const std::string& shown) override { year = shown; }
    void ShowSituation(const std::string& shown) override { situation = shown; }
    void ShowStatus(const std::string& shown) override { status = shown; }
    void Announce(const std::string& news) override { announced.push_back(news); }
    void ShowReminder(const std::string& title, const std::string& text) override {
        Opened({Box::Kind::Reminder, title, text});
    }
    std::optional<bool> AskYesNo(const std::string& title, const std::string& text) override {
        Opened({Box::Kind::YesNo, title, text});
        if (answerLater) {
            return std::nullopt;
        }
        return answerYes();
    }
    void ShowFatal(const std::string& title, const std::string& text) override {
        Opened({Box::Kind::Fatal, title, text});
    }

    int agePosition = -1;
    Panel panel = Panel::None;
    std::string year;
    std::string situation;
    std::string status;
    std::vector<std::string> announced;
    std::vector<Box> boxes;
    std::function<bool()> answerYes = [] { return true; };
    // The Yes/No box returns no answer, as a web page's does: the test hands
    // it to the behaviour's OnWinAnswered.
    bool answerLater = false;
    std::function<void(const Box&)> onBox;  // runs when a box opens, before it is answered

private:
    void Opened(const Box& box) {
        boxes.push_back(box);
        if (onBox) {
            onBox(box);
        }
    }
};

}  // namespace quindor::testing
