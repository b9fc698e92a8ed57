#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPaintEvent;
class QPushButton;

namespace quindor::bench {

// The least Qt window that shows what the game's window shows: the same
// banner, controls, texts and fonts in the same places, and the same icon
// pictures (those the game's window offers the desktop) handed to Qt the plain
// way; and nothing of the game's own making (fixed palette, fitted fonts,
// drawn frames, accessibility, hand cursor, game logic). The yardstick for the
// game window's costs.
class ReferenceWindow : public QWidget {
    Q_OBJECT

public:
    ReferenceWindow();

    // Leaves the age controls for the game's labels and play button.
    void ShowGame();
    QPushButton* PlayButton() const { return play_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    // What a bare Qt button does on a click: puts new texts into the labels.
    void Relabel();

private:
    QPixmap banner_;
    QWidget* agePart_;
    QWidget* gamePart_;
    QComboBox* ages_ = nullptr;
    QLabel* year_ = nullptr;
    QLabel* situation_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* play_ = nullptr;
    int clicks_ = 0;
    // Two years' texts to alternate between, made ready before any click.
    QStringList years_;
    QStringList situations_;
    QStringList statuses_;
};

}  // namespace quindor::bench
