/*
 * Checks the game's texts byte for byte, line breaks included. A table pairs what the text
 * functions return with the expected strings; GoogleTest builds it before any test runs, and one
 * parameterised test compares each pair. A separate test switches the process-wide C++ and C
 * locales, builds a text under them and puts the locales back before it checks the result.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "GameState.h"
#include "Texts.h"

namespace quindor {
namespace {

struct TextCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string actual;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in TextCase's namespace;
// otherwise a failure prints the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PlayerText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlayerText, MatchesByteForByte) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

const GameState kFreshGame{10'000'000, 55'000, 2026, 18, 18, 0};
// Five years at $64 each make the 320. The ages 47 and 42 differ, so a text using the wrong one
// fails here, while 18 and 18 would hide it.
const GameState kLaterGame{5'000'001, 55'000, 2031, 47, 42, 320};

// The last case writes the smallest int as a difference because the literal 2147483648 does not
// fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlayerText,
    ::testing::Values(
        TextCase{"SituationAtStart", SituationText(kFreshGame),
                 "There are currently 10000000 participants in the USA Green Card lottery in the "
                 "year 2026.\r\n"
                 "There will be 55000 USA Green Card winners in the year 2026.\r\n"
                 "In the year 2026 you will be 18 years old.\r\n"
                 "You have spent $0 until now."},
        TextCase{"SituationLater", SituationText(kLaterGame),
                 "There are currently 5000001 participants in the USA Green Card lottery in the "
                 "year 2031.\r\n"
                 "There will be 55000 USA Green Card winners in the year 2031.\r\n"
                 "In the year 2031 you will be 47 years old.\r\n"
                 "You have spent $320 until now."},
        TextCase{"Year", YearText(kLaterGame), "2031"},
        TextCase{"StartStatus", StartStatusText(), "Please try to win USA Green Card."},
        TextCase{"LossStatus", LossStatusText(2030),
                 "Unfortunately you did not win the USA Green Card in the year 2030. Please try "
                 "again."},
        TextCase{"WinMessage", WinMessageText(kLaterGame),
                 "You win USA Green Card!\r\nNow is the year 2031.\r\nYou are now 47 years "
                 "old.\r\nDo you want to play again?"},
        TextCase{"WinTitle", WinMessageTitle(), "Congratulations!"},
        TextCase{"ChoiceReminder", ChoiceReminderText(), "Please make your choice!"},
        TextCase{"ChoiceTitle", ChoiceReminderTitle(), "Important"},
        TextCase{"NegativeNumber", NumberText(-2147483647 - 1), "-2147483648"}),
    [](const auto& info) { return std::string(info.param.name); });

// Grouping locales must not leak separators into the numbers.
TEST(PlayerTextLocale, NumbersStayPlainDigitsUnderAGroupingLocale) {
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        // Groups of three digits: a stream using this locale would write 10000000 as 10,000,000.
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale owns the facet and deletes it with its last copy.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Grouping));
    // A C++ locale with a custom facet has no name, so making it global leaves the C locale alone;
    // printf-like formatting needs this separate call.
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be absent; harmless then
    (void)cLocale;

    // Must be built while both locales are in force.
    const std::string text = SituationText(kFreshGame);

    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("currently 10000000 participants"), std::string::npos) << text;
    EXPECT_NE(text.find("There will be 55000 USA"), std::string::npos) << text;
}

}  // namespace
}  // namespace quindor
