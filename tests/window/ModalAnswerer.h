#pragma once

#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace quindor::testing {

// What a message box showed before it was answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QColor textColour;        // of the box's message text
    QColor backgroundColour;  // behind it
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int width = 0;
    QIcon windowIcon;
};

// An answer that presses Return, as a keyboard player does: it presses the
// box's default button.
inline constexpr QMessageBox::StandardButton kReturnKey = QMessageBox::NoButton;

// Answers the modal message boxes the window opens, one answer each, in order:
// a click on the button of the answer, or Return (kReturnKey).
// Boxes beyond the answers are recorded and rejected; a box still open when the
// time-out runs out is rejected too, so no test hangs.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::vector<QMessageBox::StandardButton> answers, int timeoutMs = 60000);

    const std::vector<SeenBox>& Seen() const { return seen_; }
    bool TimedOut() const { return timedOut_; }

    // Runs on each box once it has been seen, before its answer; a box this
    // closes is not answered.
    void BeforeAnswering(std::function<void(QMessageBox&)> first) { first_ = std::move(first); }

private:
    void Poll();

    std::vector<QMessageBox::StandardButton> answers_;
    std::vector<SeenBox> seen_;
    std::function<void(QMessageBox&)> first_;
    QTimer poll_;
    QTimer timeout_;
    bool timedOut_ = false;
};

}  // namespace quindor::testing
