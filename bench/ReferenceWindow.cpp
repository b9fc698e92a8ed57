/*
 * Shows a fixed-size window with two panels in the same place, one for picking an age and one for
 * playing. The constructor makes all texts and widgets and leaves the play panel hidden. ShowGame
 * swaps the panels and fills the labels through Relabel, which from then on runs at each click of
 * the play button and switches between two ready sets of texts. A click therefore formats nothing
 * and costs just the label changes and their repaint.
 */
#include "ReferenceWindow.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "Artwork.h"

namespace quindor::bench {

namespace {

QFont Font(const char* family, double pointSize, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel* Label(QWidget* parent, const QRect& geometry, const QFont& font, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Each arg() call fills the lowest-numbered marker still left, at all its places, so the order of
// the calls matters: the year goes into %2 three times with one call.
QString Situation(int entrants, int year, int age, int spent) {
    return QStringLiteral(
               "There are currently %1 participants in the USA Green Card lottery in the year %2.\n"
               "There will be 55000 USA Green Card winners in the year %2.\n"
               "In the year %2 you will be %3 years old.\n"
               "You have spent $%4 until now.")
        .arg(entrants)
        .arg(year)
        .arg(age)
        .arg(spent);
}

QString Loss(int year) {
    return QStringLiteral(
               "Unfortunately you did not win the USA Green Card in the year %1. Please try again.")
        .arg(year);
}

}  // namespace

// A status speaks of the year just played and so lags the other texts by one: the loss of 2026
// stands beside the situation of 2027.
ReferenceWindow::ReferenceWindow()
    : banner_(QStringLiteral(":/assets/banner.jpg")),
      agePart_(new QWidget(this)),
      gamePart_(new QWidget(this)),
      years_{QStringLiteral("2027"), QStringLiteral("2028")},
      situations_{Situation(7391204, 2027, 31, 64), Situation(9102377, 2028, 32, 128)},
      statuses_{Loss(2026), Loss(2027)} {
    setWindowTitle(QStringLiteral("Quindor (feel your real chance to win)"));
    QIcon icon;
    for (const int size : artwork::WindowIconSizes()) {
        icon.addFile(QStringLiteral(":/assets/icons/flag-%1.png").arg(size));
    }
    setWindowIcon(icon);
    setFixedSize(603, 262);
    const QFont dialog = Font("Liberation Sans", 8);
    const QFont label = Font("Verdana", 9);
    const QFont link = Font("Verdana", 9.75, true);

    // Both panels share one rectangle, so just one may show at a time. Their children are placed
    // relative to the panel: the play button at (86, 86) lies at (89, 171) in the window.
    for (QWidget* part : {agePart_, gamePart_}) {
        part->setGeometry(3, 85, 596, 162);
    }
    Label(agePart_, QRect(167, 73, 155, 19), label, QStringLiteral("Please select your age:"));
    ages_ = new QComboBox(agePart_);
    ages_->setGeometry(318, 71, 44, 21);
    ages_->setFont(dialog);
    for (int age = 18; age <= 100; ++age) {
        ages_->addItem(QString::number(age));
    }
    // Adding the first item to an empty combo box selects it; this leaves the box blank again.
    ages_->setCurrentIndex(-1);
    auto* set = new QPushButton(QStringLiteral("Set"), agePart_);
    set->setGeometry(366, 70, 59, 20);
    set->setFont(dialog);

    situation_ = Label(gamePart_, QRect(9, 15, 577, 59), label);
    play_ = new QPushButton(
        QStringLiteral(
            "Please pay virtual $64 and participate in the USA Green Card lottery. Good Luck :)"),
        gamePart_);
    play_->setGeometry(86, 86, 415, 21);
    play_->setFont(dialog);
    status_ = Label(gamePart_, QRect(16, 128, 562, 20), label);
    status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A child hidden explicitly stays hidden when the window is shown, until ShowGame shows it.
    gamePart_->hide();

    year_ = Label(this, QRect(381, 43, 97, 33), Font("Times New Roman", 23.25));
    QPalette white = year_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    year_->setPalette(white);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label(this, QRect(3, 245, 57, 17), link, QStringLiteral("KORVAL"))->setPalette(blue);
    Label(this, QRect(548, 245, 53, 17), link, QStringLiteral("Author"))->setPalette(blue);

    connect(play_, &QPushButton::clicked, this, &ReferenceWindow::Relabel);
}

void ReferenceWindow::ShowGame() {
    agePart_->hide();
    gamePart_->show();
    // Uses up the first set of texts, so the first click already shows the second.
    Relabel();
}

void ReferenceWindow::Relabel() {
    // Counts 0, 1, 2 give sets 0, 1, 0. Neighbouring sets differ in all three texts, so each click
    // leaves every label something to repaint.
    const auto which = clicks_++ % 2;
    status_->setText(statuses_[which]);
    year_->setText(years_[which]);
    situation_->setText(situations_[which]);
}

void ReferenceWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, banner_);
}

}  // namespace quindor::bench
