#pragma once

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
};

// Answers the modal message boxes the window opens, one answer each, in order.
// Boxes beyond the answers are recorded and rejected; a box still open when the
// time-out runs out is rejected too, so no test hangs.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::vector<QMessageBox::StandardButton> answers, int timeoutMs = 5000);
    ~ModalAnswerer();

    const std::vector<SeenBox>& Seen() const { return seen_; }
    bool TimedOut() const { return timedOut_; }

private:
    void Poll();

    std::vector<QMessageBox::StandardButton> answers_;
    std::vector<SeenBox> seen_;
    QTimer poll_;
    QTimer timeout_;
    bool timedOut_ = false;
};

}  // namespace quindor::testing
