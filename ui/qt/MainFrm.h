#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"
#include "WindowBehaviour.h"

class QCloseEvent;
class QLabel;
class QPaintEvent;
class QShowEvent;

namespace quindor {

class AgeList;
class Announcer;
class LinkLabel;
class PanelFrame;
class PushButton;

// The game's one window on Qt: the age panel, the game panel and the link
// labels. Its controls are built from the shared layout table in
// MainFrmLayout.cpp; its handlers, in MainFrm.cpp, hand each event to the
// shared behaviour and show what it asks for.
class MainFrm : public QWidget, private GameView {
    Q_OBJECT

public:
    explicit MainFrm(WindowServices services, QWidget* parent = nullptr);

    // Opens the address with the desktop's default handler. Returns 1 when the
    // desktop took it, 0 when it could not be opened; failure shows nothing.
    std::int32_t Link(const QString& address);

    const GameState& State() const { return behaviour_.State(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OnAgeCommandClicked();
    void OnPlayClicked();
    void OnKorvalLabelClicked();
    void OnAuthorLabelClicked();
    // Orca reads no change of a Qt combo box's value: the age chosen with the
    // keys (or the wheel, or in the dropped-down list) is announced.
    void AnnounceChosenAge(int position);

private:
    // Layout.
    void BuildControls();
    void FitAgePanelFonts();
    void FitGamePanelFonts();

    // What the behaviour asks of the window.
    int ChosenAgePosition() override;
    void ShowAgePanel() override;
    void ShowGamePanel() override;
    void ShowYear(const std::string& year) override;
    void ShowSituation(const std::string& situation) override;
    void ShowStatus(const std::string& status) override;
    void Announce(const std::string& news) override;
    void ShowReminder(const std::string& title, const std::string& text) override;
    std::optional<bool> AskYesNo(const std::string& title, const std::string& text) override;
    void ShowFatal(const std::string& title, const std::string& text) override;

    WindowBehaviour behaviour_;

    QPixmap banner_;  // for the device pixel ratio it was last painted at
    PanelFrame* ageFrame_ = nullptr;
    QLabel* label1_ = nullptr;
    AgeList* ageCombo_ = nullptr;
    PushButton* ageCommand_ = nullptr;
    PanelFrame* mainFrame_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    PushButton* play_ = nullptr;
    PanelFrame* frame1_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* currentYearLabel_ = nullptr;
    LinkLabel* korvalLabel_ = nullptr;
    LinkLabel* authorLabel_ = nullptr;
    Announcer* announcer_ = nullptr;
};

// The services of the real program: processEvents as the yield and an immediate exit.
YieldToUi DispatchPendingEvents();
EndProcess ExitImmediately();

}  // namespace quindor
