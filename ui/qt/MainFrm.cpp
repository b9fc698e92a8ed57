// The window's handlers: each player event goes to the shared behaviour, and
// what the behaviour asks to show is shown here. The controls are built in
// MainFrmLayout.cpp.
#include "MainFrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "Announcer.h"
#include "DisplayText.h"
#include "LinkLabel.h"
#include "PanelFrame.h"
#include "WindowTexts.h"

namespace quindor {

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

void MainFrm::closeEvent(QCloseEvent* event) {
    behaviour_.OnClose();
    QWidget::closeEvent(event);
}

void MainFrm::OnAgeCommandClicked() { behaviour_.OnAgeCommandClicked(); }

void MainFrm::OnPlayClicked() { behaviour_.OnPlayClicked(); }

void MainFrm::OnKorvalLabelClicked() { Link(QString::fromLatin1(window::kKorvalAddress)); }

void MainFrm::OnAuthorLabelClicked() { Link(QString::fromLatin1(window::kAuthorAddress)); }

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

void MainFrm::ShowReminder(const std::string& title, const std::string& text) {
    QMessageBox reminder(QMessageBox::NoIcon, ForDisplay(title), ForDisplay(text),
                         QMessageBox::Ok, this);
    reminder.exec();
}

bool MainFrm::AskYesNo(const std::string& title, const std::string& text) {
    QMessageBox question(QMessageBox::Information, ForDisplay(title), ForDisplay(text),
                         QMessageBox::Yes | QMessageBox::No, this);
    return question.exec() == QMessageBox::Yes;
}

void MainFrm::ShowFatal(const std::string& title, const std::string& text) {
    QMessageBox::critical(this, ForDisplay(title), ForDisplay(text));
}

}  // namespace quindor
