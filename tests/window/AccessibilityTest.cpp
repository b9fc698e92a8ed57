// What a screen reader finds in the window, read through Qt's accessibility
// interfaces, the same ones the desktop's accessibility bridge reads.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <vector>

#include "Announcer.h"
#include "ModalAnswerer.h"
#include "WindowFixture.h"

namespace quindor {
namespace {

using testing::kLastDraw;
using testing::ModalAnswerer;
using testing::UrlCatcher;
using testing::Window;

// What the window's announcer says, as a screen reader learns it: each time
// the announcer is shown, its accessible role and name. Orca speaks an object
// of role notification each time it is shown: "notification <name>".
class Announcements : public QObject {
public:
    // The announcer must be non-null and outlive this object, because the destructor takes the
    // filter off it again.
    explicit Announcements(Announcer* announcer) : announcer_(announcer) {
        announcer_->installEventFilter(this);
    }
    ~Announcements() override { announcer_->removeEventFilter(this); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    std::vector<QString> said;

protected:
    // An event filter runs before the watched object handles the event, so the name recorded is
    // the one set before the announcer was shown. Returning false passes the event on, and the
    // announcer still appears as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == announcer_ && event->type() == QEvent::Show) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer_);
            // A wrong role leaves an entry of its own in the list, so a comparison with the
            // expected news fails and shows why.
            said.push_back(iface->role() == QAccessible::Notification
                               ? iface->text(QAccessible::Name)
                               : QStringLiteral("(not a notification)"));
        }
        return false;
    }

private:
    Announcer* announcer_;
};

class Accessible : public Window {
protected:
    // Qt's accessibility cache owns the interfaces, so tests hold the pointer without deleting it.
    QAccessibleInterface* Interface(const char* name) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        EXPECT_NE(iface, nullptr) << name;
        return iface;
    }

    QString Name(const char* control) { return Interface(control)->text(QAccessible::Name); }
};

TEST_F(Accessible, AgeListIsNamedByItsPrompt) {
    QAccessibleInterface* list = Interface("ageCombo");
    EXPECT_EQ(list->role(), QAccessible::ComboBox);
    EXPECT_EQ(list->text(QAccessible::Name), "Please select your age:");
    EXPECT_EQ(Find<QLabel>("Label1")->buddy(), Find<QWidget>("ageCombo"));

    bool labelled = false;
    // Each relation is a pair of an interface and its kind. Comparing the object behind the
    // interface shows that the label widget itself is related to the list, which an equal name
    // alone would not prove.
    for (const auto& [other, relation] : list->relations(QAccessible::Label)) {
        labelled = labelled || other->object() == Find<QWidget>("Label1");
    }
    EXPECT_TRUE(labelled) << "the prompt labels the list";
}

struct LinkCase {
    const char* label;
    const char* text;
    const char* address;
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a
// parameter instead of its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

// The fixture already brings in the GoogleTest base class through Accessible, so only the
// parameter interface is added here.
class AccessibleLink : public Accessible, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AccessibleLink, IsALinkNamedByItsTextDescribedByItsAddressThatCanBePressed) {
    const LinkCase& c = GetParam();
    QAccessibleInterface* link = Interface(c.label);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_TRUE(link->state().linked);
    EXPECT_EQ(link->text(QAccessible::Name), c.text);
    EXPECT_EQ(link->text(QAccessible::Description), c.address);

    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    UrlCatcher catcher;
    const QString scheme = QUrl(QString::fromLatin1(c.address)).scheme();
    // The handler takes over the scheme of the address, http or mailto, so pressing the link calls
    // the catcher's Open slot and starts no browser or mail program. It is unset right after the
    // press because the registration is global to the application and the catcher lives only as
    // long as this test.
    QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    actions->doAction(QAccessibleActionInterface::pressAction());
    QDesktopServices::unsetUrlHandler(scheme);
    // Comparing the whole list also fails when one press opens the address twice.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
}

INSTANTIATE_TEST_SUITE_P(
    Links, AccessibleLink,
    ::testing::Values(LinkCase{"korvalLabel", "KORVAL", "http://www.korval.example/"},
                      LinkCase{"authorLabel", "Author", "mailto:author@korval.example"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Accessible, EachGameAndLostYearIsAnnouncedOnceWithoutMovingTheFocus) {
    // Listening has to begin before StartAt, or the first announcement would be missed.
    Announcements announcements(window->findChild<Announcer*>());
    // The age list begins at 18, so index 2 is the 20 years that the expected texts name.
    StartAt(2);
    PlayYear({0.0f, kLastDraw, 0.5f});
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("play"));
    // The answerer must exist before the winning year is played, because the question is modal and
    // PlayYear would otherwise wait on it.
    ModalAnswerer answerer({QMessageBox::Yes});
    PlayYear({0.5f, 0.5f, 0.0f});  // won; Yes starts the same game again

    const QString start =
        "Please try to win USA Green Card. Now it is 2026: you are 20 years old and have spent $0.";
    const QString lost =
        "Unfortunately you did not win the USA Green Card in the year 2026. Please try again. Now "
        "it is 2027: you are 21 years old and have spent $64.";
    // The third entry equals the first, back at 2026, age 20 and $0, so it also shows that Yes
    // reset the year, the age and the money spent. The win itself adds no entry.
    EXPECT_EQ(announcements.said, (std::vector<QString>{start, lost, start}))
        << "the same news twice is announced twice";
}

TEST_F(Accessible, AnnouncingChangesNoPixelTakesNoFocusAndNoClick) {
    auto* announcer = window->findChild<Announcer*>();
    // The picture is taken before Say, so any pixel the announcer paints makes the two images
    // differ.
    const QImage before = window->grab().toImage();
    announcer->Say(QStringLiteral("Some news"));
    EXPECT_EQ(window->grab().toImage(), before);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("ageCombo"));
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
    // With this attribute mouse events go to whatever lies beneath the announcer, so it cannot
    // swallow a click.
    EXPECT_TRUE(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Orca finds a closed combo box's value in its text; Qt's own combo box has none.
TEST_F(Accessible, AgeChosenWithTheArrowKeysIsAnnouncedAndIsTheListsValueAndText) {
    Announcements announcements(window->findChild<Announcer*>());
    QAccessibleInterface* list = Interface("ageCombo");
    QAccessibleTextInterface* text = list->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 0) << "nothing chosen yet";
    EXPECT_EQ(list->text(QAccessible::Value), "");

    auto* combo = Find<QComboBox>("ageCombo");
    // From no choice, three presses of Down pass 18, 19 and 20, and the Up after them returns to
    // 19. Each step is announced, so 19 is expected twice, and the value and text must follow the
    // last step.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QTest::keyClick(combo, Qt::Key_Up);

    EXPECT_EQ(announcements.said, (std::vector<QString>{"18", "19", "20", "19"}));
    EXPECT_EQ(list->text(QAccessible::Name), "Please select your age:");
    EXPECT_EQ(list->text(QAccessible::Value), "19");
    EXPECT_EQ(text->text(0, text->characterCount()), "19");
    EXPECT_EQ(text->text(0, -1), "19") << "an end below 0 is the end of the text";
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(Accessible, AgeListDropsDownItsListWithItsPressAction) {
    QAccessibleInterface* list = Interface("ageCombo");
    auto* combo = Find<QComboBox>("ageCombo");
    ASSERT_EQ(list->childCount(), 1);
    // The list's only child is the view that drops down, and looking up that child's index must
    // lead back to 0.
    EXPECT_EQ(list->child(0)->object(), combo->view());
    EXPECT_EQ(list->indexOfChild(list->child(0)), 0);
    EXPECT_TRUE(list->state().expandable);

    QAccessibleActionInterface* actions = list->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The same action works as a toggle: the first press opens the list and the second closes it.
    // The expanded state is checked against the view's real visibility both times.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_TRUE(list->state().expanded);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_FALSE(list->state().expanded);
}

TEST_F(Accessible, PanelsAreNamedGroups) {
    EXPECT_EQ(Name("ageFrame"), "Choose your age");
    EXPECT_EQ(Name("mainFrame"), "Your lottery");
    EXPECT_EQ(Name("Frame1"), "Status");
    // The role is checked in a loop with the panel's name in the message, since a bare role
    // mismatch would not tell which panel failed.
    for (const char* panel : {"ageFrame", "mainFrame", "Frame1"}) {
        EXPECT_EQ(Interface(panel)->role(), QAccessible::Grouping) << panel;
    }
}

TEST_F(Accessible, YearLabelIsNamedLikeTheBannerHeadingItCompletes) {
    // Before a game starts there is no year to add, so the name is the heading alone. Starting
    // adds 2026, and a lost year moves it to 2027.
    EXPECT_EQ(Name("currentYearLabel"), "DV program year");
    StartAt(0);
    EXPECT_EQ(Name("currentYearLabel"), "DV program year 2026");
    PlayYear({0.0f, kLastDraw, 0.5f});
    EXPECT_EQ(Name("currentYearLabel"), "DV program year 2027");
}

TEST_F(Accessible, PlayedYearsStatusReachesTheStatusLineAndTheFocusedPlayButton) {
    StartAt(0);
    EXPECT_EQ(Name("statusLabel"), "Please try to win USA Green Card.");
    PlayYear({0.0f, kLastDraw, 0.5f});

    const QString lost =
        "Unfortunately you did not win the USA Green Card in the year 2026. Please try again.";
    EXPECT_EQ(Name("statusLabel"), lost);
    // The focus stays on the play button after a year, so its description has to carry the same
    // result as the status line for a reader that follows the focus.
    QAccessibleInterface* play = Interface("play");
    EXPECT_TRUE(play->state().focused);
    EXPECT_EQ(play->text(QAccessible::Description), lost);
}

}  // namespace
}  // namespace quindor
