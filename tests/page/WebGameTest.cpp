// The game on a web page, through a page that records what the module asks of
// it: the elements it changes, the boxes it opens and how the game ends.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../core/Fakes.h"
#include "PageHtml.h"
#include "PageText.h"
#include "Templates.h"
#include "WebGame.h"

namespace quindor::web {
namespace {

using quindor::testing::FixedClock;
using quindor::testing::ScriptedRandom;

class RecordingPage final : public Page {
public:
    void SetText(std::string_view id, std::string_view text) override {
        Touch(id);
        texts[std::string(id)] = std::string(text);
    }
    void SetHidden(std::string_view id, bool hide) override {
        Touch(id);
        if (hide) {
            hidden.insert(std::string(id));
        } else {
            hidden.erase(std::string(id));
        }
    }
    void Focus(std::string_view id) override {
        Touch(id);
        focus = id;
    }
    void OpenDialog(std::string_view id) override {
        Touch(id);
        dialogs.emplace_back(id);
    }
    void Announce(std::string_view news) override { announced.emplace_back(news); }

    bool Shown(const std::string& id) const { return !hidden.contains(id); }

    std::map<std::string, std::string> texts;
    // The page as its static HTML starts: the game panel and the end hidden.
    std::set<std::string> hidden{"mainFrame", "ended"};
    std::string focus = "ageCombo";
    std::vector<std::string> dialogs;
    std::vector<std::string> announced;
    std::set<std::string> touched;

private:
    void Touch(std::string_view id) { touched.emplace(id); }
};

constexpr float kLoss[] = {0.0f, 0.9f};  // picks 1 and q: a lost year
constexpr std::int32_t kYear = 2031;

class WebGameTest : public ::testing::Test {
protected:
    RecordingPage page;
    ScriptedRandom random;
    FixedClock clock{kYear};
    WebGame game{page, random, clock};
};

TEST_F(WebGameTest, StartShowsTheAgePanelWithTheFocusOnTheAgeList) {
    game.Start();
    EXPECT_TRUE(page.Shown("ageFrame"));
    EXPECT_FALSE(page.Shown("mainFrame"));
    EXPECT_EQ(page.focus, "ageCombo");
    EXPECT_TRUE(page.texts.empty());
}

TEST_F(WebGameTest, SetWithNothingChosenOpensTheReminderEachTime) {
    game.Start();
    for (int i = 0; i < 2; ++i) {
        game.Set(-1);
    }
    EXPECT_EQ(page.dialogs, (std::vector<std::string>{"reminderDialog", "reminderDialog"}));
    EXPECT_EQ(page.texts["reminderDialogTitle"], "Important");
    EXPECT_EQ(page.texts["reminderDialogText"], "Please make your choice!");
    EXPECT_TRUE(page.Shown("ageFrame"));
    EXPECT_FALSE(page.Shown("mainFrame"));
}

TEST_F(WebGameTest, SetStartsTheGameOnTheGamePanelWithLinesAsLineFeeds) {
    game.Start();
    game.Set(82);
    EXPECT_FALSE(page.Shown("ageFrame"));
    EXPECT_TRUE(page.Shown("mainFrame"));
    EXPECT_EQ(page.focus, "play");
    EXPECT_EQ(game.State().currentAge, 100);
    EXPECT_EQ(page.texts["currentYearLabel"], "2031");
    EXPECT_EQ(page.texts["statusLabel"], "Please try to win USA Green Card.");
    const std::string& info = page.texts["infoLabel"];
    EXPECT_EQ(info.find('\r'), std::string::npos);
    EXPECT_NE(info.find(".\nThere will be 55000"), std::string::npos) << info;
    EXPECT_EQ(page.announced, (std::vector<std::string>{
                                  "Please try to win USA Green Card. Now it is 2031: you are 100 "
                                  "years old and have spent $0."}));
}

TEST_F(WebGameTest, EachPlayIsOneYearShownAndAnnounced) {
    game.Start();
    game.Set(0);
    for (int year = 0; year < 3; ++year) {
        random.Push({kLoss[0], kLoss[1], 0.5f});
        game.Play();
    }
    EXPECT_EQ(page.texts["currentYearLabel"], "2034");
    EXPECT_EQ(
        page.texts["statusLabel"],
        "Unfortunately you did not win the USA Green Card in the year 2033. Please try again.");
    ASSERT_EQ(page.announced.size(), 4u);
    EXPECT_EQ(page.announced.back(),
              "Unfortunately you did not win the USA Green Card in the year 2033. Please try "
              "again. Now it is 2034: you are 21 years old and have spent $192.");
    EXPECT_TRUE(page.dialogs.empty());
}

TEST_F(WebGameTest, AWinOpensTheBoxAndWaitsForItsAnswer) {
    game.Start();
    game.Set(12);
    random.Push({0.5f, 0.5f});
    game.Play();
    EXPECT_EQ(page.dialogs, (std::vector<std::string>{"winDialog"}));
    EXPECT_EQ(page.texts["winDialogTitle"], "Congratulations!");
    EXPECT_EQ(page.texts["winDialogText"],
              "You win USA Green Card!\nNow is the year 2031.\nYou are now 30 years old.\n"
              "Do you want to play again?");
    // Clicks that reach the game while the box is open are no years.
    game.Play();
    EXPECT_EQ(page.dialogs.size(), 1u);
    EXPECT_EQ(page.announced.size(), 1u);
}

TEST_F(WebGameTest, YesStartsANewGameOnTheGamePanel) {
    game.Start();
    game.Set(12);
    random.Push({kLoss[0], kLoss[1], 0.5f, 0.5f, 0.5f});
    game.Play();
    game.Play();
    game.WinAnswered(true);
    EXPECT_FALSE(game.Ended());
    EXPECT_TRUE(page.Shown("MainFrm"));
    EXPECT_TRUE(page.Shown("mainFrame"));
    EXPECT_EQ(page.texts["currentYearLabel"], "2031");
    EXPECT_EQ(page.texts["statusLabel"], "Please try to win USA Green Card.");
    EXPECT_EQ(game.State().moneySpent, 0);
}

TEST_F(WebGameTest, NoEndsTheGameTheWindowGivesWayToTheNewGameOffer) {
    game.Start();
    game.Set(12);
    random.Push({0.5f, 0.5f});
    game.Play();
    game.WinAnswered(false);
    EXPECT_TRUE(game.Ended());
    EXPECT_FALSE(page.Shown("MainFrm"));
    EXPECT_TRUE(page.Shown("ended"));
    EXPECT_EQ(page.focus, "newGame");
    const std::size_t announced = page.announced.size();
    game.Play();
    game.Set(3);
    EXPECT_EQ(page.announced.size(), announced);
}

TEST_F(WebGameTest, AFatalErrorEndsTheGameOnceItsBoxIsClosed) {
    game.Start();
    game.Set(32750);  // past the 16-bit sum the age list's position is added in
    EXPECT_TRUE(game.Ended());
    EXPECT_EQ(page.dialogs, (std::vector<std::string>{"fatalDialog"}));
    EXPECT_EQ(page.texts["fatalDialogTitle"], "Quindor");
    EXPECT_EQ(page.texts["fatalDialogText"].rfind(
                  "Quindor has met an error it cannot recover from and will close.\n\n", 0),
              0u)
        << page.texts["fatalDialogText"];
    EXPECT_TRUE(page.Shown("MainFrm"));
    EXPECT_FALSE(page.Shown("ended"));
    game.FatalClosed();
    EXPECT_FALSE(page.Shown("MainFrm"));
    EXPECT_TRUE(page.Shown("ended"));
    EXPECT_EQ(page.focus, "newGame");
}

TEST_F(WebGameTest, FatalClosedWithoutAnErrorChangesNothing) {
    game.Start();
    game.FatalClosed();
    EXPECT_FALSE(game.Ended());
    EXPECT_TRUE(page.Shown("MainFrm"));
    EXPECT_FALSE(page.Shown("ended"));
}

TEST_F(WebGameTest, EveryElementTheGameAddressesIsOnThePage) {
    game.Start();
    game.Set(-1);
    game.Set(0);
    random.Push({0.5f, 0.5f});
    game.Play();
    game.WinAnswered(false);
    WebGame failing{page, random, clock};
    failing.Start();
    failing.Set(32750);
    failing.FatalClosed();
    const std::string html =
        site::IndexHtml(site::sources::PageTemplate(), "", site::sources::EarlyScript());
    for (const std::string& id : page.touched) {
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << id;
    }
}

TEST(ForPage, LineBreaksBecomeLineFeedsAndNothingElseChanges) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\r\nb\r\nc", "a\nb\nc"},
        {"a\nb", "a\nb"},
        {"lone\rreturn", "lone\rreturn"},
        {"ends\r", "ends\r"},
        {"\r\n\r\n", "\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForPage(c.text), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace quindor::web
