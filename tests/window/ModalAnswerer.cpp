/*
 * Answers modal message boxes from timers, which keep firing in the nested event loop of a box's
 * exec() while the test's own call is blocked there. Each poll that finds a visible active box
 * appends a snapshot to seen_, whose length then selects the answer, so recording must come before
 * answering.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quindor::testing {

ModalAnswerer::ModalAnswerer(std::vector<QMessageBox::StandardButton> answers, int timeoutMs)
    : answers_(std::move(answers)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
    timeout_.setSingleShot(true);
    QObject::connect(&timeout_, &QTimer::timeout, [this] {
        // Set even if no box is open when the time runs out.
        timedOut_ = true;
        // Only ever touch the box while it is the active modal widget.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->reject();
        }
    });
    timeout_.start(timeoutMs);
}

void ModalAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QColor text =
        message != nullptr ? message->palette().color(message->foregroundRole()) : QColor();
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), text,
                     box->palette().color(box->backgroundRole()),
                     box->standardButton(box->defaultButton()), box->width(), box->windowIcon()});
    // With two answers, the third box makes the size 3 and is rejected.
    if (seen_.size() > answers_.size()) {
        box->reject();  // a box the test did not expect: close it and let the test see it
        return;
    }
    // A box closed here has still used up its answer.
    if (first_) {
        first_(*box);
        if (!box->isVisible()) {
            return;
        }
    }
    const QMessageBox::StandardButton answer = answers_[seen_.size() - 1];
    // Tested before the button lookup, because kReturnKey is NoButton, which matches no button and
    // would end in reject().
    if (answer == kReturnKey) {
        QWidget* focused = box->focusWidget();
        QTest::keyClick(focused != nullptr ? focused : box, Qt::Key_Return);
        return;
    }
    QAbstractButton* button = box->button(answer);
    if (button != nullptr) {
        button->click();
    } else {
        box->reject();
    }
}

}  // namespace quindor::testing
