#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "GameState.h"
#include "Services.h"

class QCloseEvent;
class QComboBox;
class QLabel;
class QPaintEvent;
class QPushButton;

namespace quindor {

class LinkLabel;
class PanelFrame;

// Ends the process with the given status; must not return in the real program.
using EndProcess = std::function<void(int status)>;

// What the window needs from outside: the game's services and a way to end the process.
struct WindowServices {
    RandomSource& random;
    CalendarClock& clock;
    YieldToUi yieldToUi;
    EndProcess endProcess;
};

// The game's one window: the age panel, the game panel and the link labels.
// Its static layout (controls, geometry, fonts, colours, accessible names) is
// built in MainFrmLayout.cpp; its behaviour, one handler per event, is in MainFrm.cpp.
class MainFrm : public QWidget {
    Q_OBJECT

public:
    explicit MainFrm(WindowServices services, QWidget* parent = nullptr);

    // Opens the address with the desktop's default handler. Returns 1 when the
    // desktop took it, 0 when it could not be opened; failure shows nothing.
    std::int32_t Link(const QString& address);

    const GameState& State() const { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OnAgeCommandClicked();
    void OnPlayClicked();
    void OnKorvalLabelClicked();
    void OnAuthorLabelClicked();

private:
    // Layout.
    void BuildControls();
    void FitAgePanelFonts();
    // Leaves the age panel for the game panel, for good.
    void ShowGamePanel();
    void ShowYear(const QString& year);
    void ShowStatus(const QString& status);

    // Behaviour.
    void OnStartUp();
    void StartGame();
    void PlayOneYear();
    void PlayDeferredYears();
    void ShowSituation();
    // Runs a handler body; any exception becomes a fatal error report.
    void Guarded(const std::function<void()>& body);
    void Fatal(const QString& report);
    void End(int status);

    WindowServices services_;
    GameState state_;
    bool busy_ = false;      // a draw or a start-game is running
    int deferredPlays_ = 0;  // play clicks that arrived while busy
    bool ended_ = false;     // closed, or the process has been told to end

    QPixmap banner_;  // for the device pixel ratio it was last painted at
    PanelFrame* ageFrame_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* ageCombo_ = nullptr;
    QPushButton* ageCommand_ = nullptr;
    PanelFrame* mainFrame_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QPushButton* play_ = nullptr;
    PanelFrame* frame1_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* currentYearLabel_ = nullptr;
    LinkLabel* korvalLabel_ = nullptr;
    LinkLabel* authorLabel_ = nullptr;
};

// The services of the real program: processEvents as the yield and an immediate exit.
YieldToUi DispatchPendingEvents();
EndProcess ExitImmediately();

}  // namespace quindor
