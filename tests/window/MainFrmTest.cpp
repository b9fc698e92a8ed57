/*
 * Drives the main window with clicks and keys and checks what the player meets: layout, focus,
 * cursors, texts, message boxes and links. The fixture supplies the window, a queue of random
 * numbers (random), a log of calls (calls), a hook run at a yield (onYield) and the recorded exit
 * status (endStatus). Numbers are queued before the action that uses them. A year's draw takes
 * two; a third gives the next year's entrants after a loss, or the new game's after a win answered
 * Yes. A ModalAnswerer must exist before the action that opens a box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "MainFrm.h"
#include "ModalAnswerer.h"
#include "WindowFixture.h"

namespace quindor {
namespace {

using testing::kLastDraw;
using testing::kLosingPicks;
using testing::kWinningPicks;
using testing::ModalAnswerer;
using testing::PostClick;
using testing::SeenBox;
using testing::UrlCatcher;
using testing::Window;

// What one control must look like. The strings are compared with Qt's run-time names, so kind is
// the class name with its namespace, as in quindor::LinkLabel, and name and container are object
// names.
struct ControlCase {
    const char* name;
    const char* kind;
    const char* container;
    // Relative to the container, not to the window: statusLabel at (7, 13) in Frame1 at (9, 115)
    // in mainFrame at (3, 85) lies at (19, 213) in the window.
    QRect geometry;
    const char* text;
    const char* family;  // nullptr: a frame without caption, no font to check
    double pointSize;    // the size asked for; fitting may only shrink it, not below 8
    bool bold;
    // Empty where the colour is not checked; a case writes {} for that.
    std::optional<QColor> colour;
};

// googletest finds this by the argument's type and prints the case's name in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class WindowControl : public Window, public ::testing::WithParamInterface<ControlCase> {};

// Looks the control up by object name and stops at once if it is missing, because the later checks
// dereference it. The remaining checks are EXPECTs, so one run reports each property that differs.
TEST_P(WindowControl, HasItsKindPlaceTextFontAndColour) {
    const ControlCase& c = GetParam();
    auto* control = Find<QWidget>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(c.container));
    EXPECT_EQ(control->geometry(), c.geometry);

    // Filled by the branch for the control's kind. The age list matches none of them, so its text
    // stays empty and meets the "" in its case.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
        EXPECT_TRUE(label->wordWrap());
        EXPECT_FALSE(label->autoFillBackground()) << "labels are transparent";
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        text = button->text();
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        text = frame->title();
        // The frame's own palette must carry the light grey, whatever palette the desktop gives
        // the application.
        EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(240, 240, 240));
    }
    EXPECT_EQ(text, QString::fromLatin1(c.text));

    const QFont font = control->font();
    // family() returns the name that was asked for, not the font the system found, so this check
    // does not depend on which fonts are installed.
    if (c.family != nullptr) {
        EXPECT_EQ(font.family(), QString::fromLatin1(c.family));
        EXPECT_LE(font.pointSizeF(), c.pointSize);
        EXPECT_GE(font.pointSizeF(), 8.0) << "nothing smaller than 8 pt";
        EXPECT_EQ(font.bold(), c.bold);
    }
    if (c.colour) {
        EXPECT_EQ(control->palette().color(QPalette::WindowText), *c.colour);
    }
}

const QColor kBlue(0, 0, 255);
// The classic 8-pt dialog font's Arial-metric substitute.
const char* const kDialog = "Liberation Sans";
// Written out here rather than taken from the program's constant, so that a change of the caption
// in the program makes the layout test fail.
const char* const kPlayCaption =
    "Please pay virtual $64 and participate in the USA Green Card lottery. Good Luck :)";

// The two panels share one rectangle because they take turns: ageFrame is visible before a game
// and mainFrame during it. The lambda at the end turns each name into a part of the test's name,
// so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layout, WindowControl,
    ::testing::Values(
        ControlCase{
            "ageFrame", "QGroupBox", "MainFrm", {3, 85, 596, 162}, "", nullptr, 0, false, {}},
        ControlCase{"Label1",
                    "QLabel",
                    "ageFrame",
                    {167, 73, 155, 19},
                    "Please select your age:",
                    "Verdana",
                    9,
                    false,
                    {}},
        ControlCase{
            "ageCombo", "QComboBox", "ageFrame", {318, 71, 44, 21}, "", kDialog, 8, false, {}},
        ControlCase{"ageCommand",
                    "QPushButton",
                    "ageFrame",
                    {366, 70, 59, 20},
                    "Set",
                    kDialog,
                    8,
                    false,
                    {}},
        ControlCase{
            "mainFrame", "QGroupBox", "MainFrm", {3, 85, 596, 162}, "", nullptr, 0, false, {}},
        ControlCase{
            "infoLabel", "QLabel", "mainFrame", {9, 15, 577, 59}, "", "Verdana", 9, false, {}},
        ControlCase{"play",
                    "QPushButton",
                    "mainFrame",
                    {86, 86, 415, 21},
                    kPlayCaption,
                    kDialog,
                    8,
                    false,
                    {}},
        ControlCase{
            "Frame1", "QGroupBox", "mainFrame", {9, 115, 577, 35}, "Status", kDialog, 8, false, {}},
        ControlCase{
            "statusLabel", "QLabel", "Frame1", {7, 13, 562, 20}, "", "Verdana", 9, false, {}},
        ControlCase{"currentYearLabel",
                    "QLabel",
                    "MainFrm",
                    {381, 43, 97, 33},
                    "",
                    "Times New Roman",
                    23.25,
                    false,
                    QColor(255, 255, 255)},
        ControlCase{"korvalLabel",
                    "quindor::LinkLabel",
                    "MainFrm",
                    {3, 245, 57, 17},
                    "KORVAL",
                    "Verdana",
                    9.75,
                    true,
                    kBlue},
        ControlCase{"authorLabel",
                    "quindor::LinkLabel",
                    "MainFrm",
                    {548, 245, 53, 17},
                    "Author",
                    "Verdana",
                    9.75,
                    true,
                    kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, IsAFixedSizeWindowWithCaptionIconAndCloseBoxOnly) {
    EXPECT_EQ(window->objectName(), "MainFrm");
    EXPECT_EQ(window->windowTitle(), "Quindor (feel your real chance to win)");
    EXPECT_EQ(window->size(), QSize(603, 262));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    // The layout cases accept any size from 8 pt up to the one asked for; the year has to keep
    // exactly 23.25.
    EXPECT_EQ(Find<QLabel>("currentYearLabel")->font().pointSizeF(), 23.25);
}

TEST_F(Window, PointerIsTheHandOverTheLinksOnly) {
    for (const char* link : {"korvalLabel", "authorLabel"}) {
        const QCursor hand = HoveredCursor(link);
        // Qt reports BitmapCursor for a cursor made from a picture, which tells the window's own
        // hand from the desktop's PointingHandCursor.
        EXPECT_EQ(hand.shape(), Qt::BitmapCursor) << link;
        EXPECT_EQ(hand.pixmap().size(), QSize(32, 32)) << link;
        EXPECT_EQ(hand.hotSpot(), QPoint(12, 9)) << link << ": the finger tip";
    }
    EXPECT_NE(HoveredCursor("Label1").shape(), Qt::BitmapCursor);
}

TEST_F(Window, DrawsTheBannerUnscaledAndCutAtTheRightEdge) {
    const QImage banner(QStringLiteral(":/assets/banner.jpg"));
    // A resource that cannot be loaded gives a null image, whose pixels cannot be compared, so the
    // test stops here. The window is 603 pixels wide, which leaves the right 117 of the banner's
    // 720 columns outside it.
    ASSERT_EQ(banner.size(), QSize(720, 85));
    const QImage shot = window->grab().toImage();
    // The last point is the bottom right pixel of the visible part. A banner scaled to the
    // window's width would show its column 719 there instead of column 602.
    for (const QPoint p : {QPoint(0, 0), QPoint(40, 40), QPoint(300, 20), QPoint(602, 84)}) {
        EXPECT_EQ(shot.pixelColor(p), banner.pixelColor(p)) << p.x() << "," << p.y();
    }
    // The panels end at y = 85 + 162 = 247, and korvalLabel begins at x = 3, so (1, 255) meets
    // neither of them and shows the bare window.
    EXPECT_EQ(shot.pixelColor(1, 255), QColor(240, 240, 240)) << "background below the panels";
    EXPECT_EQ(shot.pixelColor(100, 150), QColor(240, 240, 240)) << "inside the age panel";
}

TEST_F(Window, StartsOnTheAgePanelWithNothingChosen) {
    auto* combo = Find<QComboBox>("ageCombo");
    EXPECT_TRUE(Find<QWidget>("ageFrame")->isVisible());
    EXPECT_FALSE(Find<QWidget>("mainFrame")->isVisible());
    // Index -1 is Qt's value for no selection; a preselected first entry would let the player
    // press Set without having chosen an age.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(combo->isEditable());
    // Ages 18 to 100 make 83 entries, and the entry at position i is the age 18 + i. Other tests
    // rely on this when they start at a position: 12 means 30 years, 22 means 40.
    ASSERT_EQ(combo->count(), 83);
    for (int i = 0; i < combo->count(); ++i) {
        ASSERT_EQ(combo->itemText(i), QString::number(18 + i));
    }
    for (const char* label : {"currentYearLabel", "infoLabel", "statusLabel"}) {
        EXPECT_TRUE(Text(label).isEmpty()) << label;
    }
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

TEST_F(Window, FocusMovesFromTheAgeListToSetAndOnlyPlayTakesItInAGame) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("ageCommand"));
    StartAt(0);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("play"));
    // With nothing else in the game panel taking the focus, Tab goes round and comes back to play.
    // A link or label that accepted Tab would show up here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("play"));
}

TEST_F(Window, SetWithoutAnAgeRemindsEachTimeAndStaysOnTheAgePanel) {
    // Two answers for two clicks: the second click shows that the first reminder left nothing
    // behind that would silence the next one.
    ModalAnswerer answerer({QMessageBox::Ok, QMessageBox::Ok});
    Click("ageCommand");
    Click("ageCommand");

    ASSERT_EQ(answerer.Seen().size(), 2u);
    for (const SeenBox& box : answerer.Seen()) {
        EXPECT_EQ(box.title, "Important");
        EXPECT_EQ(box.text, "Please make your choice!");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Copies of a QIcon share their cache key, while an icon loaded a second time from the
        // same picture gets another. Equal keys therefore mean the box uses the window's icon
        // itself.
        EXPECT_EQ(box.windowIcon.cacheKey(), window->windowIcon().cacheKey())
            << "the game's icon, the window's own";
    }
    EXPECT_FALSE(answerer.TimedOut());
    EXPECT_TRUE(Find<QWidget>("ageFrame")->isVisible());
    EXPECT_FALSE(Find<QWidget>("mainFrame")->isVisible());
    // A default GameState is the state before a game, so the refused Set must not have started
    // one.
    EXPECT_EQ(window->State(), GameState{});
}

// Space and Return press the focused button, as in every dialog, and keypad
// Enter presses none: it is the screen reader's "where am I". Keys come typed
// (through the window, as from the keyboard) or handed on by Qt's AT-SPI
// bridge, which asks the screen reader about each key first and then posts a
// copy of it to the window: when the screen reader did not take it, and also
// when it did not answer in time, as on a busy machine.
enum class Delivery { kTyped, kHandedOnByTheScreenReaderBridge };

// One key, the way it arrives, and whether it has to press the focused button.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Delivery delivery;
    bool presses;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyOnButton : public Window, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Static, so that the lambda handed to BeforeAnswering can call it without capturing the test;
    // GetParam() is static as well. It takes the QWindow, not a widget, so the key finds its way
    // to the focused widget as a real one does.
    static void Press(QWindow* window) {
        const KeyCase& c = GetParam();
        if (c.delivery == Delivery::kTyped) {
            QTest::keyClick(window, c.key, c.modifiers);
            return;
        }
        const QString text = c.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // postEvent takes ownership of the event, which is why it is made with new and not
            // deleted here.
            QCoreApplication::postEvent(window, new QKeyEvent(type, c.key, c.modifiers, text));
        }
        // Delivers the posted press and release before returning, so a caller can check the result
        // straight away without running an event loop.
        QCoreApplication::sendPostedEvents(window);
    }
};

// Tries the key on Set and then on play. A key that must not press Set is followed by a mouse
// click on it, so both kinds of case reach the game panel and go on to play from the same state.
TEST_P(KeyOnButton, PressesSetAndPlayOrNeither) {
    const bool presses = GetParam().presses;
    ChooseAge(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("ageCommand"));
    // The new game's entrants. When the key does not press, the number stays queued and the click
    // below uses it.
    random.Push({0.5f});
    Press(window->windowHandle());
    EXPECT_EQ(Find<QWidget>("mainFrame")->isVisible(), presses) << "Set";
    if (!presses) {
        EXPECT_EQ(window->State(), GameState{});
        Click("ageCommand");
    }
    ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("play"));

    const long yieldsBefore = Yields();
    random.Push(kLosingPicks);
    random.Push({0.5f});
    Press(window->windowHandle());
    EXPECT_EQ(Text("currentYearLabel"), presses ? "2027" : "2026") << "play";
    // Played years yield while drawing, so a count that has not moved shows that no draw was even
    // begun.
    EXPECT_EQ(Yields() > yieldsBefore, presses) << "a draw";
}

// In the reminder and in the win box the key meets the focused default button.
TEST_P(KeyOnButton, AnswersTheBoxesOrLeavesThemOpen) {
    // Return is the fallback answer: where the key under test leaves a box open, the answerer
    // closes it, and the test goes on instead of hanging in the modal box.
    ModalAnswerer answerer({testing::kReturnKey, testing::kReturnKey});
    std::vector<bool> openAfterKey;
    answerer.BeforeAnswering([&openAfterKey](QMessageBox& box) {
        // The key goes to the box's own window, and its visibility is noted at once, before the
        // answerer acts. This tells a box closed by the key from one closed by the answerer.
        Press(box.windowHandle());
        openAfterKey.push_back(box.isVisible());
    });
    Click("ageCommand");  // no age chosen: the reminder
    StartAt(0);
    random.Push(kWinningPicks);
    random.Push({0.0f});  // the new game after Yes
    Click("play");

    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].title, "Important");
    EXPECT_EQ(answerer.Seen()[1].title, "Congratulations!");
    // One entry for the reminder and one for the win box: both false for a key that presses, both
    // true for one that does not.
    EXPECT_EQ(openAfterKey, std::vector<bool>(2, !GetParam().presses));
    EXPECT_FALSE(answerer.TimedOut());
    EXPECT_FALSE(endStatus.has_value()) << "Yes, not No";
    EXPECT_EQ(Text("statusLabel"), "Please try to win USA Green Card.") << "a new game";
}

// QDialog by itself lets Key_Enter press the default button just as Key_Return does, so the Enter
// cases fail if a box falls back to that. The last case leaves out the keypad modifier to show
// that the key alone decides.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOnButton,
    ::testing::Values(KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, Delivery::kTyped, true},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, Delivery::kTyped, true},
                      KeyCase{"ReturnHandedOn", Qt::Key_Return, Qt::NoModifier,
                              Delivery::kHandedOnByTheScreenReaderBridge, true},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, Delivery::kTyped,
                              false},
                      KeyCase{"KeypadEnterHandedOn", Qt::Key_Enter, Qt::KeypadModifier,
                              Delivery::kHandedOnByTheScreenReaderBridge, false},
                      KeyCase{"EnterWithoutKeypadModifier", Qt::Key_Enter, Qt::NoModifier,
                              Delivery::kTyped, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A held key sends repeats; like a held Space, a held Return is one press.
TEST_F(Window, HeldReturnPlaysOneYear) {
    StartAt(0);
    QWidget* play = Find<QWidget>("play");
    // Numbers for a single year: two picks that lose and the next year's entrants.
    random.Push(kLosingPicks);
    random.Push({0.5f});
    // The first event is the real press; the three after it carry the auto-repeat flag, as the
    // keyboard sends them while the key is down.
    for (const bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        repeat);
        QApplication::sendEvent(play, &press);
    }
    // The release belongs to the press and is sent too, so the count below covers a button that
    // acts on the press as well as one that acts on the release.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(play, &release);

    EXPECT_EQ(Text("currentYearLabel"), "2027");
    // One yield comes from the new game in StartAt and three from the draw; a second year would
    // add three more.
    EXPECT_EQ(Yields(), 1 + 3) << "one draw only";
}

// The widget with the focus once the window is active again after a box
// closed, as a desktop makes it (the offscreen platform does not).
QWidget* FocusedAfterBox(QWidget* window) {
    // Waits up to 20 seconds for some widget to get the focus and returns null if none does, so
    // the caller has to check the result before sending a key to it.
    window->activateWindow();
    return QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 20000)
               ? QApplication::focusWidget()
               : nullptr;
}

// Plays from the first reminder to the win with the keyboard: Return on Set without an age, on Set
// with one and on play. The answerer gives Return to each box, so Ok and Yes have to be the
// default buttons.
TEST_F(Window, ReturnAnswersTheBoxesWithTheirDefaultButtons) {
    ModalAnswerer answerer({testing::kReturnKey, testing::kReturnKey});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Set with no age
    ChooseAge(0);
    random.Push({0.5f});
    QWidget* set = FocusedAfterBox(window.get());
    // Stops on a null or wrong widget, since the next line sends it a key.
    ASSERT_EQ(set, Find<QWidget>("ageCommand")) << "the focus is back on Set";
    QTest::keyClick(set, Qt::Key_Return);
    random.Push(kWinningPicks);
    random.Push({0.0f});  // the new game after Yes
    QTest::keyClick(Find<QWidget>("play"), Qt::Key_Return);

    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].title, "Important");
    EXPECT_EQ(answerer.Seen()[0].defaultButton, QMessageBox::Ok);
    EXPECT_EQ(answerer.Seen()[1].title, "Congratulations!");
    EXPECT_EQ(answerer.Seen()[1].defaultButton, QMessageBox::Yes);
    EXPECT_FALSE(answerer.TimedOut());
    EXPECT_FALSE(endStatus.has_value()) << "Yes, not No";
    EXPECT_TRUE(Text("infoLabel").endsWith("You have spent $0 until now."));
}

// Where Qt draws the title bar itself (Wayland), it centres the title in a
// 14-pixel font between the window icon, which ends 35 pixels from the left of
// the frame, and the minimize button, 77 pixels from its right; the frame is
// 6 pixels wider than the box. A narrow box cuts its title short.
void ExpectWholeTitleInQtTitleBar(const SeenBox& box) {
    // The pixel size replaces the point size, so the width does not depend on the screen's
    // resolution.
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    const int title = QFontMetrics(titleFont).horizontalAdvance(box.title);
    // Centred, the title runs from (frame - title) / 2 to (frame + title) / 2. A 110-pixel title
    // in a 258-pixel box has a frame of 264 and runs from 77 to 187, exactly where the room before
    // the minimize button ends (264 - 77 = 187). The right side is the tighter one, as 77 is more
    // than 35.
    const int frame = box.width + 6;
    EXPECT_GE((frame - title) / 2, 35) << box.title.toStdString() << " in " << box.width;
    EXPECT_LE((frame + title) / 2, frame - 77) << box.title.toStdString() << " in " << box.width;
}

TEST_F(Window, MessageBoxesAreWideEnoughForTheirWholeTitles) {
    ModalAnswerer answerer({QMessageBox::Ok, QMessageBox::Yes});
    Click("ageCommand");
    StartAt(0);
    PlayYear({0.5f, 0.5f, 0.0f});  // won; Yes starts a new game
    ASSERT_EQ(answerer.Seen().size(), 2u);
    for (const SeenBox& box : answerer.Seen()) {
        ExpectWholeTitleInQtTitleBar(box);
    }
}

// The parameter pairs a position in the age list with the age it stands for.
class AgeChoice : public Window, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AgeChoice, StartsTheGameAtTheChosenAgeAndThePresentYear) {
    const auto [position, age] = GetParam();
    // A draw of 0.0f gives the 5000001 entrants expected below; the lost-year test gets 10000000
    // from kLastDraw.
    StartAt(position, 0.0f);

    EXPECT_FALSE(Find<QWidget>("ageFrame")->isVisible());
    EXPECT_TRUE(Find<QWidget>("mainFrame")->isVisible());
    EXPECT_EQ(Text("currentYearLabel"), "2026");
    EXPECT_EQ(Text("statusLabel"), "Please try to win USA Green Card.");
    EXPECT_EQ(Text("infoLabel"),
              QString("There are currently 5000001 participants in the USA Green Card lottery in "
                      "the year 2026.\n"
                      "There will be 55000 USA Green Card winners in the year 2026.\n"
                      "In the year 2026 you will be %1 years old.\n"
                      "You have spent $0 until now.")
                  .arg(age));
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, AgeChoice,
                         ::testing::Values(std::pair{0, 18}, std::pair{82, 100}));

// Position 12 is the age 30, so the next year shows 31. The status line speaks of the year just
// lost, 2026, while the year label and the situation have moved on to 2027, with one stake of $64
// spent.
TEST_F(Window, LostYearReportsThatYearAndShowsTheNextOne) {
    StartAt(12);
    PlayYear({0.0f, kLastDraw, kLastDraw});  // lost, then ten million entrants

    EXPECT_EQ(Text("statusLabel"),
              "Unfortunately you did not win the USA Green Card in the year 2026. Please try "
              "again.");
    EXPECT_EQ(Text("currentYearLabel"), "2027");
    EXPECT_EQ(Text("infoLabel"),
              "There are currently 10000000 participants in the USA Green Card lottery in the "
              "year 2027.\n"
              "There will be 55000 USA Green Card winners in the year 2027.\n"
              "In the year 2027 you will be 31 years old.\n"
              "You have spent $64 until now.");
    EXPECT_EQ(Yields(), 1 + 3) << "one in the new game, three in the draw";
}

TEST_F(Window, WonYearAnsweredYesStartsAgainFromThePresentYearAndAge) {
    // Position 22 is the age 40. Two lost years lead to 2028 and 42, which the win box names;
    // after Yes the window must be back at 2026, 40 and $0, so the chosen age has to outlive the
    // game.
    StartAt(22);
    PlayYear({0.0f, kLastDraw, 0.5f});
    PlayYear({0.0f, kLastDraw, 0.5f});
    ASSERT_EQ(Text("currentYearLabel"), "2028");

    ModalAnswerer answerer({QMessageBox::Yes});
    // A won year does not move on to the next one, so the third number goes straight to the new
    // game.
    PlayYear({0.5f, 0.5f, 0.0f});  // won; the new game draws 5000001 entrants

    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].title, "Congratulations!");
    EXPECT_EQ(answerer.Seen()[0].text,
              "You win USA Green Card!\nNow is the year 2028.\nYou are now 42 years old.\n"
              "Do you want to play again?");
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.Seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    EXPECT_EQ(Text("currentYearLabel"), "2026");
    EXPECT_EQ(Text("statusLabel"), "Please try to win USA Green Card.");
    EXPECT_TRUE(Text("infoLabel")
                    .endsWith("In the year 2026 you will be 40 years old.\n"
                              "You have spent $0 until now."));
    EXPECT_TRUE(Find<QWidget>("mainFrame")->isVisible());
    EXPECT_FALSE(Find<QWidget>("ageFrame")->isVisible());
    EXPECT_FALSE(endStatus.has_value());
}

TEST_F(Window, WonYearAnsweredNoEndsTheProcessAtOnceWithSuccess) {
    StartAt(0);
    // The spare Ok is for a box that must not come: if the click after the end opened one, it
    // would be answered and counted instead of blocking the test.
    ModalAnswerer answerer({QMessageBox::No, QMessageBox::Ok});
    PlayYear(kWinningPicks);
    Click("play");  // anything after the end is not handled

    // The status is recorded and the test process runs on, which is what allows the click above to
    // happen after the end.
    EXPECT_EQ(endStatus, 0);
    EXPECT_EQ(answerer.Seen().size(), 1u) << "no further dialog";
    EXPECT_EQ(Text("statusLabel"), "Please try to win USA Green Card.");
}

TEST_F(Window, LinkLabelsHandTheirAddressesToTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    Click("korvalLabel");
    Click("authorLabel");
    // Unset before the last check, which needs opening to fail, and so that later tests do not
    // find this catcher still registered.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("mailto");

    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("http://www.korval.example/"),
                                           QUrl("mailto:author@korval.example")}));
    EXPECT_EQ(window->Link(QStringLiteral("http://www.korval.example/")), 0)
        << "no handler left: opening fails";
}

TEST_F(Window, FailingLinkShowsNothingAndChangesNothing) {
    // Stays empty until the timer has run, so "no box was shown" cannot be confused with "not
    // checked yet".
    std::optional<bool> modalShown;
    // Started before the clicks on purpose. If a click opened a modal box, the box's own event
    // loop would run the timer and find it; otherwise the timer runs in the wait below.
    QTimer::singleShot(0, [&] { modalShown = QApplication::activeModalWidget() != nullptr; });
    Click("korvalLabel");
    Click("authorLabel");
    // The check runs once the clicks' events are done, however busy the machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modalShown.has_value(); }, 30'000));

    EXPECT_EQ(modalShown, false);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The one visible top-level window is the game's own; hidden ones that Qt may keep do not
    // count.
    EXPECT_EQ(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }),
        1);
    EXPECT_TRUE(Find<QWidget>("ageFrame")->isVisible());
    EXPECT_FALSE(endStatus.has_value());
}

using Calls = std::vector<std::string>;
// The expected log of one year's draw: three yields and two draws, one draw for each pick. Queued
// clicks can come in at the yields, which is why the order of the entries matters to the tests
// below.
const Calls kDrawnYear = {"reseed", "yield", "draw", "yield", "reseed", "yield", "draw"};
// Moving on after a lost year: one draw for the next year's entrants and no yield, so no click can
// come in between.
const Calls kAdvance = {"reseed", "draw"};
// A new game yields before it draws its entrants, so a click can arrive while there is no game
// state yet.
const Calls kNewGame = {"reseed", "yield", "draw"};

Calls Joined(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The first yield brings one more click on play, as if the player clicked during the draw.
std::function<void()> ClickPlayOnce(QWidget* play) {
    // The flag lives in the lambda, hence mutable. Without it each yield would queue another
    // click, and the years played for those clicks would queue still more.
    return [play, done = false]() mutable {
        if (!done) {
            done = true;
            PostClick(play);
        }
    };
}

TEST_F(Window, PlayClickDuringADrawIsPlayedAsItsOwnYearAfterwards) {
    StartAt(10);
    // Drops the new game's entries, so the comparison below starts with the first year. The hook
    // is set after StartAt for the same reason: the click has to fall into the draw, not into the
    // new game.
    calls.clear();
    onYield = ClickPlayOnce(Find<QWidget>("play"));
    // Two picks and the next year's entrants for each year, in the order they are used.
    random.Push({0.0f, kLastDraw, 0.5f, 0.0f, kLastDraw, 0.5f});  // two lost years
    Click("play");

    // A click handled inside the draw would put the second year's entries between those of the
    // first; here each year's draw and advance stand together.
    EXPECT_EQ(calls, Joined({kDrawnYear, kAdvance, kDrawnYear, kAdvance}))
        << "the second year starts after the first has ended";
    EXPECT_EQ(Text("currentYearLabel"), "2028");
    EXPECT_EQ(Text("statusLabel"),
              "Unfortunately you did not win the USA Green Card in the year 2027. Please try "
              "again.");
    EXPECT_TRUE(Text("infoLabel").endsWith("You have spent $128 until now."));
}

TEST_F(Window, PlayClickDuringTheFirstNewGameWaitsForTheGame) {
    ModalAnswerer noBox({});
    ChooseAge(0);
    // Set before Set is clicked, so the click on play arrives at the new game's yield, ahead of
    // the draw of its entrants.
    onYield = ClickPlayOnce(Find<QWidget>("play"));
    // The first number is the new game's; the other three belong to the year played for the
    // waiting click.
    random.Push({0.5f, 0.0f, kLastDraw, 0.5f});
    Click("ageCommand");

    EXPECT_TRUE(noBox.Seen().empty()) << "no draw on the empty state, no error";
    EXPECT_FALSE(endStatus.has_value());
    EXPECT_EQ(calls, Joined({kNewGame, kDrawnYear, kAdvance}));
    EXPECT_EQ(Text("currentYearLabel"), "2027");
    EXPECT_TRUE(Text("infoLabel").endsWith("You have spent $64 until now."));
}

TEST_F(Window, PlayClicksWaitingWhenAYearIsWonAreDropped) {
    StartAt(0);
    calls.clear();
    onYield = ClickPlayOnce(Find<QWidget>("play"));
    ModalAnswerer answerer({QMessageBox::Yes});
    // Won; the new game draws its entrants; the click made during the draw is not played.
    random.Push({0.5f, 0.5f, 0.0f});
    Click("play");

    EXPECT_EQ(answerer.Seen().size(), 1u);
    // The win is followed by the new game and nothing else. Had the waiting click been kept,
    // another drawn year would stand at the end of the log.
    EXPECT_EQ(calls, Joined({kDrawnYear, kNewGame}));
    EXPECT_EQ(Text("currentYearLabel"), "2026");
    EXPECT_TRUE(Text("infoLabel").endsWith("18 years old.\nYou have spent $0 until now."))
        << Text("infoLabel").toStdString();
}

// Closing the window during a draw, with play clicks waiting and one queued
// behind the close, ends the game with nothing more drawn or shown. The cases
// of a close during a draw are the shared behaviour's, tested with it; this
// is the window's close reaching it.
TEST_F(Window, ClosingDuringADrawEndsTheGameWithNothingMoreDrawnOrShown) {
    // The new game is started before the hook is set, so the counter below counts the yields of
    // the draw alone.
    StartAt(0);
    calls.clear();
    const QString statusBefore = Text("statusLabel");
    const QString infoBefore = Text("infoLabel");
    QWidget* play = Find<QWidget>("play");
    int yield = 0;
    onYield = [&] {
        ++yield;
        // The clicks at the first two yields are waiting when the third one closes the window,
        // which is followed by the draw's last entry in the log.
        if (yield <= 2) {
            PostClick(play);
        }
        if (yield == 3) {
            window->close();
            PostClick(play);  // a click already queued when the window closes
        }
    };
    ModalAnswerer noBox({});
    // Two picks are enough: no year may be advanced or started after the close.
    random.Push(kLosingPicks);
    Click("play");
    // Gives the clicks still queued time to arrive, so that the checks do not pass merely because
    // nothing has been handled yet.
    QTest::qWait(20);

    // The draw in progress runs to its end, but its result is not used: the entries of kAdvance
    // are missing and the labels keep their old texts.
    EXPECT_EQ(calls, kDrawnYear) << "only the year in progress was drawn";
    EXPECT_TRUE(noBox.Seen().empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Text("statusLabel"), statusBefore);
    EXPECT_EQ(Text("infoLabel"), infoBefore);
    EXPECT_FALSE(endStatus.has_value()) << "a close ends through the event loop, with status 0";
}

TEST_F(Window, PlayClickAfterTheWindowClosedIsIgnored) {
    StartAt(0);
    calls.clear();
    // Closing hides the window, and the fixture still holds it, so the button can be found and
    // clicked afterwards.
    window->close();
    Click("play");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Window, OverflowIsReportedAsFatalAndEndsWithFailure) {
    // Makes the window anew with the largest 32-bit value. The new game still starts; the lost
    // year then has to count on from that value, which does not fit.
    Make(std::numeric_limits<std::int32_t>::max());
    StartAt(0);
    ModalAnswerer answerer({QMessageBox::Ok});
    ::testing::internal::CaptureStderr();
    PlayYear(kLosingPicks);
    // The capture ends before the checks, so that their own messages are not swallowed by it.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(endStatus, 1);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.Seen()[0].text.contains("Overflow"))
        << answerer.Seen()[0].text.toStdString();
    ExpectWholeTitleInQtTitleBar(answerer.Seen()[0]);
    EXPECT_NE(stderrText.find("Overflow"), std::string::npos) << stderrText;
}

TEST_F(Window, YearDigitsAreWhiteOverTheBanner) {
    // The same rectangle as currentYearLabel has in the layout cases. The label is empty before
    // the game, so the first picture shows the bare banner.
    const QRect yearRect(381, 43, 97, 33);
    const QImage before = window->grab(yearRect).toImage();
    StartAt(0);
    const QImage after = window->grab(yearRect).toImage();

    int white = 0;
    int unchanged = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QColor c = after.pixelColor(x, y);
            // The high limit leaves out the blended pixels at the edges of the digits and counts
            // those that are nearly pure white.
            white += (c.red() > 240 && c.green() > 240 && c.blue() > 240) ? 1 : 0;
            unchanged += after.pixel(x, y) == before.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 60) << "the digits are drawn in white";
    // More than half of the 97 x 33 = 3201 pixels must be as before, that is, at least 1601. A
    // label that filled its background would change far more.
    EXPECT_GT(unchanged, after.width() * after.height() / 2)
        << "around the digits the banner shows through";
    const QColor corner = after.pixelColor(after.width() - 1, after.height() - 1);
    EXPECT_LT(corner.lightness(), 128) << "the banner behind the year is dark";
}

// Every text the window can show fits whole in its control.
TEST_F(Window, EveryTextFitsItsControl) {
    // The last position is the age 100, so after one year the text has a three-digit age and an
    // eight-digit number of entrants, and the status line holds the message of a lost year.
    StartAt(82);
    PlayYear({0.0f, kLastDraw, kLastDraw});  // ten million entrants, age 101

    for (const char* name :
         {"Label1", "infoLabel", "statusLabel", "currentYearLabel", "korvalLabel", "authorLabel"}) {
        auto* label = Find<QLabel>(name);
        const QRect box = label->contentsRect();
        // Measures the text wrapped at the label's width in a rectangle 1000 pixels high, so the
        // height comes out as needed instead of being limited by the box. The width can still
        // exceed the box when a single word is too long to wrap.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, box.width(), 1000), int(label->alignment()) | Qt::TextWordWrap,
            label->text());
        EXPECT_LE(needed.width(), box.width()) << name;
        if (std::string_view(name) != "currentYearLabel") {  // digits have no descent to clip
            EXPECT_LE(needed.height(), box.height()) << name;
        }
        EXPECT_LE(label->heightForWidth(box.width()), box.height() + 3) << name;
    }
    const QFontMetrics info = Find<QLabel>("infoLabel")->fontMetrics();
    // 577 is infoLabel's width. A line that wrapped would make a fifth one and bring the height to
    // about five line spacings.
    EXPECT_LT(
        info.boundingRect(QRect(0, 0, 577, 1000), Qt::TextWordWrap, Text("infoLabel")).height(),
        5 * info.lineSpacing())
        << "four lines, none wrapped";
    auto* play = Find<QPushButton>("play");
    // The size hint includes the button's margins around the caption, so a caption that just
    // touches the edges does not pass.
    EXPECT_LE(play->sizeHint().width(), play->width());
    EXPECT_LE(play->fontMetrics().height(), play->height());
}

}  // namespace
}  // namespace quindor
