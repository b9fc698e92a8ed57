// The layout table both windows are built from: its geometry holds together,
// focus goes where the player needs it, and scaling keeps controls apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Game.h"
#include "GameState.h"
#include "Texts.h"
#include "WindowLayout.h"

namespace quindor {
namespace {

using layout::Control;
using layout::Kind;
using layout::Rect;

// Checks the control table for containment, focus order, names and text widths, and the scaling of
// rectangles to other dpi values. Most tests walk layout::kControls or look up a row by name with
// layout::Find. ContainerSize gives the containment test the room inside a container, which is the
// client size for the window and the frame's own width and height otherwise, so a child's
// rectangle is measured from its container's corner. Lines and LongestLine serve the width test.
layout::Size ContainerSize(std::string_view container) {
    if (container == layout::kWindowName) {
        return layout::kClientSize;
    }
    const Rect frame = layout::Find(container).rect;
    return {frame.width, frame.height};
}

TEST(Layout, EveryControlLiesInsideAFrameOrTheWindowCreatedBeforeIt) {
    std::set<std::string_view> made{layout::kWindowName};
    std::set<std::string_view> names;
    for (const Control& control : layout::kControls) {
        EXPECT_TRUE(names.insert(control.name).second) << "two controls named " << control.name;
        // Table order matters: a container must be the window or a frame already met. The
        // assertion ends the test before ContainerSize looks up a container that has not passed
        // this check.
        ASSERT_TRUE(made.count(control.container)) << control.name << " in " << control.container;
        const layout::Size room = ContainerSize(control.container);
        EXPECT_TRUE(control.rect.left >= 0 && control.rect.top >= 0 &&
                    control.rect.Right() <= room.width && control.rect.Bottom() <= room.height)
            << control.name << " leaves " << control.container;
        // Only frames become containers, so a control placed inside a label or button fails above
        // even if that one is listed earlier.
        if (control.kind == Kind::Frame) {
            made.insert(control.name);
        }
    }
}

TEST(Layout, PanelsShareOneRectangleBelowTheBanner) {
    EXPECT_EQ(layout::Find("ageFrame").rect, layout::Find("mainFrame").rect);
    EXPECT_EQ(layout::Find("ageFrame").rect.top, layout::kBannerSize.height);
    EXPECT_GT(layout::kBannerSize.width, layout::kClientSize.width) << "the banner is cut";
}

TEST(Layout, YearCompletesTheBannerHeadingInWhite) {
    const Control& year = layout::Find("currentYearLabel");
    EXPECT_EQ(year.container, layout::kWindowName);
    EXPECT_EQ(year.rect.left, 381) << "just right of the heading's last word";
    EXPECT_LE(year.rect.Bottom(), layout::kBannerSize.height);
    EXPECT_EQ(year.textColour, layout::kYearColour);
}

TEST(Layout, FocusGoesFromTheAgeListToSetAndToPlayAlone) {
    std::vector<std::string_view> focusable;
    for (const Control& control : layout::kControls) {
        if (control.takesFocus) {
            focusable.push_back(control.name);
        }
    }
    EXPECT_EQ(focusable, (std::vector<std::string_view>{"play", "ageCombo", "ageCommand"}));
    // A difference of 2 leaves one index between the two, and the list above shows that its holder
    // does not take focus.
    EXPECT_EQ(layout::TabIndex("ageCombo") + 2, layout::TabIndex("ageCommand"));
    EXPECT_EQ(layout::TabIndex("authorLabel"), layout::kControls.size() - 1);
}

TEST(Layout, EveryControlIsNamedForScreenReaders) {
    for (const Control& control : layout::kControls) {
        // These two may have neither text nor name in the table; the width test below measures the
        // texts a game gives them.
        const bool named = !control.text.empty() || !control.accessibleName.empty() ||
                           control.name == "infoLabel" || control.name == "statusLabel";
        EXPECT_TRUE(named) << control.name << " shows no text and has no name";
    }
    EXPECT_EQ(layout::Find("ageCombo").accessibleName, layout::Find("Label1").text)
        << "the age list is named by its prompt";
}

TEST(Layout, AgeListHoldsTheAgesFrom18To100) {
    const std::vector<std::string> ages = layout::AgeEntries();
    // 100 - 18 + 1 = 83 entries, so the entry at index i is the age 18 + i.
    ASSERT_EQ(ages.size(), 83u);
    EXPECT_EQ(ages.front(), "18");
    EXPECT_EQ(ages[1], "19");
    EXPECT_EQ(ages.back(), "100");
}

// Splits at CR LF pairs only. The rest after the last pair is added too, so an empty text gives
// one empty line and a trailing break gives an empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        // Steps over both characters of the break; otherwise the next search would find the same
        // one again without end.
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0;
    for (const std::string& line : Lines(text)) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

// Fonts are fitted to the widest texts; no state a game reaches before the
// year 10000 may need more room. Digits are as wide as each other in every
// font the window uses, so the number of characters in the longest line is
// the measure.
TEST(Layout, WidestTextsAreAtLeastAsLongAsAnyTextOfAGame) {
    const std::vector<std::string> info = layout::WidestTexts(layout::Find("infoLabel"));
    const std::vector<std::string> status = layout::WidestTexts(layout::Find("statusLabel"));
    ASSERT_EQ(info.size(), 1u);
    ASSERT_EQ(status.size(), 2u);
    std::size_t widestStatus = 0;
    for (const std::string& text : status) {
        widestStatus = std::max(widestStatus, text.size());
    }
    // The fixed seed repeats the same states on each run, so a failing text can be reproduced.
    std::mt19937 engine(7);
    for (int i = 0; i < 1000; ++i) {
        // At most 7000 years keeps the year at 9026 or below, within four digits, and the age at
        // 7100 or below.
        const int years = std::uniform_int_distribution(0, 7000)(engine);
        const int startAge = std::uniform_int_distribution(18, 100)(engine);
        const GameState state{EntrantsFor(std::uniform_real_distribution(0.0f, 1.0f)(engine)),
                              kWinnersPerYear,
                              2026 + years,
                              startAge + years,
                              startAge,
                              years * kFeePerYear};
        const std::string situation = SituationText(state);
        EXPECT_EQ(Lines(situation).size(), Lines(info[0]).size());
        EXPECT_LE(LongestLine(situation), LongestLine(info[0])) << situation;
        EXPECT_LE(LossStatusText(state.currentYear).size(), widestStatus);
    }
    EXPECT_EQ(layout::WidestTexts(layout::Find("play")),
              std::vector<std::string>{std::string(layout::Find("play").text)});
}

struct ScaleCase {
    int dpi;
    Rect at96;
    Rect scaled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.dpi << " dpi"; }

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, ScalesEdgesToTheNearestPixel) {
    EXPECT_EQ(layout::Scaled(GetParam().at96, GetParam().dpi), GetParam().scaled);
}

// Edges are rounded, not sizes. At 120 dpi the factor is 1.25: left 7 becomes 8.75, so 9, and
// right 569 becomes 711.25, so 711, which leaves a width of 702, while 562 * 1.25 = 702.5 would
// round to 703. At 144 dpi left 3 becomes 4.5 and goes up to 5.
INSTANTIATE_TEST_SUITE_P(
    Dpi, Scaling,
    ::testing::Values(ScaleCase{96, {86, 86, 415, 21}, {86, 86, 415, 21}},
                      ScaleCase{192, {86, 86, 415, 21}, {172, 172, 830, 42}},
                      ScaleCase{144, {3, 85, 596, 162}, {5, 128, 894, 243}},
                      ScaleCase{120, {7, 13, 562, 20}, {9, 16, 702, 25}}));

// Controls that touch at 96 dpi touch at every dpi, and none overlaps another.
TEST(Scaling, KeepsNeighboursTouchingAtEveryDpi) {
    // The right edge 3 + 57 = 60 is the other's left edge, so both must round to the same pixel,
    // 75 at 120 dpi.
    const Rect left{3, 0, 57, 17};
    const Rect right{60, 0, 20, 17};
    for (int dpi = 96; dpi <= 288; dpi += 24) {
        EXPECT_EQ(layout::Scaled(left, dpi).Right(), layout::Scaled(right, dpi).left) << dpi;
    }
}

}  // namespace
}  // namespace quindor
