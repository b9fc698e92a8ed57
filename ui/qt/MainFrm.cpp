// The window's handlers: each player event goes to the shared behaviour, and
// what the behaviour asks to show is shown here. The controls are built in
// MainFrmLayout.cpp.
#include "MainFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>
#include <QSpacerItem>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "AgeList.h"
#include "Announcer.h"
#include "DisplayText.h"
#include "KeypadEnter.h"
#include "LinkLabel.h"
#include "PanelFrame.h"
#include "PushButton.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

// Where Qt draws a window's title bar itself, as on Wayland, the title is
// centred in a 14-pixel font and cut off where the window icon on its left
// and the three buttons on its right take the bar. A message box wider than
// its title by that room on either side shows the whole title, however short
// its text.
constexpr int kTitlePixelSize = 14;
constexpr int kTitleBarSideRoom = 96;

// Runs the box modally, wide enough for its whole title, with keypad Enter
// left to the screen reader; returns its answer.
int Run(QMessageBox& box) {
    IgnoreKeypadEnter(box);
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(kTitlePixelSize);
    const int titleRoom =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 2 * kTitleBarSideRoom;
    // The box takes the size its layout needs when it is shown: a spacer that
    // wide across the bottom of its grid widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

}  // namespace

YieldToUi DispatchPendingEvents() {
    return [] { QCoreApplication::processEvents(); };
}

EndProcess ExitImmediately() {
    // No event loop, no destructors: after this call nothing else of the program runs.
    return [](int status) {
        std::fflush(nullptr);
        std::_Exit(status);
    };
}

MainFrm::MainFrm(WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      behaviour_(*this, std::move(services)) {
    BuildControls();
    FitAgePanelFonts();
    behaviour_.OnStartUp();
}

// The game is played with the keyboard as well as the mouse: the focus is shown
// from the start, not only once Tab has been pressed. Qt forgets this each
// time the window is shown, so it is said again here.
void MainFrm::showEvent(QShowEvent* event) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::showEvent(event);
}

void MainFrm::closeEvent(QCloseEvent* event) {
    behaviour_.OnClose();
    QWidget::closeEvent(event);
}

void MainFrm::OnAgeCommandClicked() { behaviour_.OnAgeCommandClicked(); }

void MainFrm::OnPlayClicked() { behaviour_.OnPlayClicked(); }

void MainFrm::OnKorvalLabelClicked() { Link(QString::fromLatin1(window::kKorvalAddress)); }

void MainFrm::OnAuthorLabelClicked() { Link(QString::fromLatin1(window::kAuthorAddress)); }

void MainFrm::AnnounceChosenAge(int position) { announcer_->Say(ageCombo_->itemText(position)); }

std::int32_t MainFrm::Link(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)) ? 1 : 0;
}

int MainFrm::ChosenAgePosition() { return ageCombo_->currentIndex(); }

void MainFrm::ShowAgePanel() {
    ageFrame_->show();
    mainFrame_->hide();
    ageCombo_->setFocus();
}

void MainFrm::ShowGamePanel() {
    ageFrame_->hide();
    FitGamePanelFonts();
    mainFrame_->show();
    play_->setFocus();
}

// The year completes the banner's heading; screen readers hear the heading too.
void MainFrm::ShowYear(const std::string& year) {
    const QString shown = ForDisplay(year);
    currentYearLabel_->setText(shown);
    currentYearLabel_->setAccessibleName(QString::fromLatin1(window::kYearName) + u' ' + shown);
}

void MainFrm::ShowSituation(const std::string& situation) {
    infoLabel_->setText(ForDisplay(situation));
}

// The status line also describes the play button, which keeps the focus
// while the player plays, so a screen reader's "where am I" reads it.
void MainFrm::ShowStatus(const std::string& status) {
    const QString shown = ForDisplay(status);
    statusLabel_->setText(shown);
    play_->setAccessibleDescription(shown);
}

void MainFrm::Announce(const std::string& news) { announcer_->Say(ForDisplay(news)); }

// Return presses a box's default button: OK, and Yes of Yes and No.
void MainFrm::ShowReminder(const std::string& title, const std::string& text) {
    QMessageBox reminder(QMessageBox::NoIcon, ForDisplay(title), ForDisplay(text),
                         QMessageBox::Ok, this);
    reminder.setDefaultButton(QMessageBox::Ok);
    Run(reminder);
}

std::optional<bool> MainFrm::AskYesNo(const std::string& title, const std::string& text) {
    QMessageBox question(QMessageBox::Information, ForDisplay(title), ForDisplay(text),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    return Run(question) == QMessageBox::Yes;
}

void MainFrm::ShowFatal(const std::string& title, const std::string& text) {
    QMessageBox fatal(QMessageBox::Critical, ForDisplay(title), ForDisplay(text), QMessageBox::Ok,
                      this);
    Run(fatal);
}

}  // namespace quindor
