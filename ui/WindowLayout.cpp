/*
 * Holds the window's controls as one constant table and answers questions about it, so that each
 * toolkit can build, measure and scale the same window. Lookups go by name: Find relies on
 * TabIndex, which scans the table and stops the program on a miss. WidestTexts and AgeEntries get
 * their strings from the game core's own text functions, so measured text matches shown text.
 * Nothing here changes after start-up.
 */
#include "WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Game.h"
#include "GameState.h"
#include "Texts.h"
#include "WindowTexts.h"

namespace quindor::layout {

namespace {

constexpr std::string_view kFrameNoCaption;

}  // namespace

// Order matters twice: it is the tab order, and a frame must stand before the controls that name
// it as container. The two panels share one rectangle because they take turns on screen.
const std::array<Control, 12> kControls = {{
    {names::kYear, Kind::Label, kWindowName, {381, 43, 97, 33}, "", kYearFont, kYearColour,
     Align::Left, "", window::kYearName, false},
    {names::kGamePanel, Kind::Frame, kWindowName, {3, 85, 596, 162}, kFrameNoCaption,
     kDialogFont, std::nullopt, Align::Left, "", window::kGamePanelName, false},
    {names::kPlay, Kind::Button, names::kGamePanel, {86, 86, 415, 21}, window::kPlayCaption,
     kDialogFont, std::nullopt, Align::Centre, "", "", true},
    {"Frame1", Kind::Frame, names::kGamePanel, {9, 115, 577, 35}, window::kStatusCaption,
     kDialogFont, std::nullopt, Align::Left, "", "", false},
    {names::kStatus, Kind::Label, "Frame1", {7, 13, 562, 20}, "", kLabelFont, std::nullopt,
     Align::Centre, "", "", false},
    {names::kSituation, Kind::Label, names::kGamePanel, {9, 15, 577, 59}, "", kLabelFont,
     std::nullopt, Align::Left, "", "", false},
    {names::kAgePanel, Kind::Frame, kWindowName, {3, 85, 596, 162}, kFrameNoCaption, kDialogFont,
     std::nullopt, Align::Left, "", window::kAgePanelName, false},
    {names::kAgeList, Kind::AgeList, names::kAgePanel, {318, 71, 44, 21}, "", kDialogFont,
     std::nullopt, Align::Left, "", window::kAgePrompt, true},
    {"Label1", Kind::Label, names::kAgePanel, {167, 73, 155, 19}, window::kAgePrompt, kLabelFont,
     std::nullopt, Align::Left, "", "", false},
    {names::kSet, Kind::Button, names::kAgePanel, {366, 70, 59, 20}, window::kSetCaption,
     kDialogFont, std::nullopt, Align::Centre, "", "", true},
    {"korvalLabel", Kind::Link, kWindowName, {3, 245, 57, 17}, window::kKorvalCaption, kLinkFont,
     kLinkColour, Align::Left, window::kKorvalAddress, "", false},
    {"authorLabel", Kind::Link, kWindowName, {548, 245, 53, 17}, window::kAuthorCaption, kLinkFont,
     kLinkColour, Align::Left, window::kAuthorAddress, "", false},
}};

const Control& Find(std::string_view name) { return kControls.at(TabIndex(name)); }

std::size_t TabIndex(std::string_view name) {
    const auto found = std::find_if(kControls.begin(), kControls.end(),
                                    [name](const Control& control) { return control.name == name; });
    if (found == kControls.end()) {
        // Names come from the program's own code: an unknown one is a fault in it.
        std::fprintf(stderr, "No control named %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    return static_cast<std::size_t>(found - kControls.begin());
}

// Labels filled during play start with empty text, so each needs its own branch here. One that
// missed its branch would fall through to that empty text and seem to need no room.
std::vector<std::string> WidestTexts(const Control& control) {
    // The widest situation a game reaches: eight-digit entrants, a four-digit
    // year, a three-digit age and a six-digit amount spent.
    const GameState widest{10'000'000, kWinnersPerYear, 2088, 100, 100, 888'888};
    if (control.name == "infoLabel") {
        return {SituationText(widest)};
    }
    if (control.name == "statusLabel") {
        return {StartStatusText(), LossStatusText(widest.currentYear)};
    }
    if (control.name == "currentYearLabel") {
        return {YearText(widest)};
    }
    if (control.kind == Kind::AgeList) {
        return {NumberText(kLowestAge + kAgeCount - 1)};
    }
    return {std::string(control.text)};
}

std::vector<std::string> AgeEntries() {
    std::vector<std::string> ages;
    // Ages rise without gaps, so a list position is the age less kLowestAge: 0 is 18 and 82 is
    // 100. OnAgeCommandClicked passes on the bare position and depends on this.
    for (std::int32_t age = kLowestAge; age < kLowestAge + kAgeCount; ++age) {
        ages.push_back(NumberText(age));
    }
    return ages;
}

int Scaled(int length, int dpi) {
    constexpr int kBaseDpi = 96;
    // Halves round away from zero: 21 at 144 dpi is 31.5 and gives 32.
    return static_cast<int>(std::lround(static_cast<double>(length) * dpi / kBaseDpi));
}

Rect Scaled(const Rect& rect, int dpi) {
    const int left = Scaled(rect.left, dpi);
    const int top = Scaled(rect.top, dpi);
    // For top 245 and height 17 at 144 dpi, the edges become 368 and 393, so the height is 25.
    // Scaling the height alone would give 26 and end one pixel lower.
    return {left, top, Scaled(rect.Right(), dpi) - left, Scaled(rect.Bottom(), dpi) - top};
}

}  // namespace quindor::layout
