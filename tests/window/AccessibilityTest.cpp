// What a screen reader finds in the window, read through Qt's accessibility
// interfaces, the same ones the desktop's accessibility bridge reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include "WindowFixture.h"

namespace quindor {
namespace {

using testing::kLastDraw;
using testing::UrlCatcher;
using testing::Window;

class Accessible : public Window {
protected:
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

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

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
    QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    actions->doAction(QAccessibleActionInterface::pressAction());
    QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
}

INSTANTIATE_TEST_SUITE_P(
    Links, AccessibleLink,
    ::testing::Values(LinkCase{"korvalLabel", "KORVAL", "http://www.korval.example/"},
                      LinkCase{"authorLabel", "Author", "mailto:author@korval.example"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Accessible, PanelsAreNamedGroups) {
    EXPECT_EQ(Name("ageFrame"), "Choose your age");
    EXPECT_EQ(Name("mainFrame"), "Your lottery");
    EXPECT_EQ(Name("Frame1"), "Status");
    for (const char* panel : {"ageFrame", "mainFrame", "Frame1"}) {
        EXPECT_EQ(Interface(panel)->role(), QAccessible::Grouping) << panel;
    }
}

TEST_F(Accessible, YearLabelIsNamedLikeTheBannerHeadingItCompletes) {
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
    QAccessibleInterface* play = Interface("play");
    EXPECT_TRUE(play->state().focused);
    EXPECT_EQ(play->text(QAccessible::Description), lost);
}

}  // namespace
}  // namespace quindor
