// The window's behaviour: start-up, one handler per player event, and the
// fatal path. The static layout is in MainFrmLayout.cpp.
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
#include <exception>

#include "DisplayText.h"
#include "Game.h"
#include "LinkLabel.h"
#include "PanelFrame.h"
#include "Texts.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

// Marks the window busy for the lifetime of the scope, restoring the previous mark.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy), previous_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool previous_;
};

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
      services_(std::move(services)) {
    BuildControls();
    FitAgePanelFonts();
    OnStartUp();
}

// Closing ends the game at once, even in the middle of a draw: the running
// handler stops after its yield, waiting play clicks are dropped, and clicks
// still queued are ignored, so nothing more is drawn or shown.
void MainFrm::closeEvent(QCloseEvent* event) {
    ended_ = true;
    deferredPlays_ = 0;
    QWidget::closeEvent(event);
}

void MainFrm::OnStartUp() {
    ageFrame_->show();
    mainFrame_->hide();
    ageCombo_->setFocus();
}

void MainFrm::OnAgeCommandClicked() {
    if (ended_) {
        return;
    }
    Guarded([this] {
        if (!(ageCombo_->currentIndex() > -1)) {
            QMessageBox reminder(QMessageBox::NoIcon, ForDisplay(ChoiceReminderTitle()),
                                 ForDisplay(ChoiceReminderText()), QMessageBox::Ok, this);
            reminder.exec();
            return;
        }
        SetStartAge(state_, static_cast<std::int16_t>(ageCombo_->currentIndex()));
        ShowGamePanel();
        play_->setFocus();
        StartGame();
        PlayDeferredYears();
    });
}

void MainFrm::OnPlayClicked() {
    if (ended_) {
        return;
    }
    if (busy_) {
        // A click dispatched during a draw's yield: play it as its own year afterwards.
        ++deferredPlays_;
        return;
    }
    Guarded([this] {
        PlayOneYear();
        PlayDeferredYears();
    });
}

void MainFrm::OnKorvalLabelClicked() { Link(QString::fromLatin1(window::kKorvalAddress)); }

void MainFrm::OnAuthorLabelClicked() { Link(QString::fromLatin1(window::kAuthorAddress)); }

std::int32_t MainFrm::Link(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)) ? 1 : 0;
}

void MainFrm::StartGame() {
    const BusyScope busy(busy_);
    NewGame(state_, services_.random, services_.clock, services_.yieldToUi);
    if (ended_) {
        return;
    }
    ShowStatus(ForDisplay(StartStatusText()));
    ShowSituation();
}

void MainFrm::PlayOneYear() {
    const BusyScope busy(busy_);
    const Outcome outcome = PlayYear(state_, services_.random, services_.yieldToUi);
    if (ended_) {
        return;
    }
    if (outcome == Outcome::Won) {
        QMessageBox win(QMessageBox::Information, ForDisplay(WinMessageTitle()),
                        ForDisplay(WinMessageText(state_)), QMessageBox::Yes | QMessageBox::No,
                        this);
        if (win.exec() == QMessageBox::Yes) {
            StartGame();
        } else {
            End(EXIT_SUCCESS);
        }
        return;
    }
    ShowStatus(ForDisplay(LossStatusText(state_.currentYear)));
    AdvanceYear(state_, services_.random);
    ShowSituation();
}

void MainFrm::PlayDeferredYears() {
    while (deferredPlays_ > 0 && !ended_) {
        --deferredPlays_;
        PlayOneYear();
    }
}

void MainFrm::ShowSituation() {
    ShowYear(ForDisplay(YearText(state_)));
    infoLabel_->setText(ForDisplay(SituationText(state_)));
}

void MainFrm::Guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& error) {
        Fatal(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Fatal(QStringLiteral("Unknown error"));
    }
}

void MainFrm::Fatal(const QString& report) {
    std::fprintf(stderr, "%s %s\n", window::kFatalIntro, report.toLocal8Bit().constData());
    QMessageBox::critical(
        this, QString::fromLatin1(window::kFatalTitle),
        QString::fromLatin1(window::kFatalIntro) + QStringLiteral("\n\n") + report);
    End(EXIT_FAILURE);
}

void MainFrm::End(int status) {
    ended_ = true;
    deferredPlays_ = 0;
    services_.endProcess(status);
}

}  // namespace quindor
