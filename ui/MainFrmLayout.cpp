// The window's static layout: controls, geometry, fonts, colours, pictures and
// the names screen readers use. The behaviour is in MainFrm.cpp.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "Artwork.h"
#include "ClassicLook.h"
#include "DisplayText.h"
#include "Game.h"
#include "LinkLabel.h"
#include "MainFrm.h"
#include "PanelFrame.h"
#include "Texts.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

constexpr QSize kClientSize(603, 262);

// Geometry in logical pixels, relative to each control's container.
constexpr QRect kAgeFrameRect(3, 85, 596, 162);
constexpr QRect kLabel1Rect(167, 73, 155, 19);
constexpr QRect kAgeComboRect(318, 71, 44, 21);
constexpr QRect kAgeCommandRect(366, 70, 59, 20);
constexpr QRect kMainFrameRect(3, 85, 596, 162);
constexpr QRect kInfoLabelRect(9, 15, 577, 59);
constexpr QRect kPlayRect(86, 86, 415, 21);
constexpr QRect kFrame1Rect(9, 115, 577, 35);
constexpr QRect kStatusLabelRect(7, 13, 562, 20);
constexpr QRect kCurrentYearLabelRect(381, 43, 97, 33);
constexpr QRect kKorvalLabelRect(3, 245, 57, 17);
constexpr QRect kAuthorLabelRect(548, 245, 53, 17);

constexpr Qt::Alignment kLabelAlignment = Qt::AlignLeft | Qt::AlignTop;

QString Text(const char* text) { return QString::fromLatin1(text); }

void Name(QWidget* widget, const char* name) { widget->setObjectName(Text(name)); }

// A transparent, word-wrapping label without a frame.
template <typename Label, typename... Extra>
Label* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font,
                 const QString& text, Extra&&... extra) {
    auto* label = new Label(text, std::forward<Extra>(extra)..., parent);
    Name(label, name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(kLabelAlignment);
    return label;
}

PanelFrame* MakeFrame(QWidget* parent, const char* name, const QRect& geometry,
                      const QString& caption = {}) {
    auto* frame = new PanelFrame(caption, parent);
    Name(frame, name);
    frame->setGeometry(geometry);
    frame->setFont(look::DialogFont());
    return frame;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const char* caption) {
    auto* button = new QPushButton(Text(caption), parent);
    Name(button, name);
    button->setGeometry(geometry);
    button->setFont(look::DialogFont());
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
    }
    widget->setPalette(palette);
}

// Gives the label the largest font, up to its own, at which every sample is
// whole inside its rectangle with each of its lines unbroken. Measured line by
// line rather than laid out: this runs for every label at every start.
void FitLabelFont(QLabel* label, const QStringList& samples) {
    const QSize box = label->contentsRect().size();
    label->setFont(look::FittedFont(label->font(), [&](const QFont& font) {
        const QFontMetrics metrics(font);
        double needed = 0.0;
        for (const QString& sample : samples) {
            const QStringList lines = sample.split(u'\n');
            for (const QString& line : lines) {
                needed = std::max(needed, double(metrics.horizontalAdvance(line)) / box.width());
            }
            const int height = metrics.height() + int(lines.size() - 1) * metrics.lineSpacing();
            needed = std::max(needed, double(height) / box.height());
        }
        return needed;
    }));
}

}  // namespace

void MainFrm::BuildControls() {
    Name(this, "MainFrm");
    setWindowTitle(Text(window::kCaption));
    setWindowIcon(artwork::GameIcon());
    setFixedSize(kClientSize);
    setPalette(look::ClassicPalette());

    // Created in tab order so the focus chain matches it.
    currentYearLabel_ = MakeLabel<QLabel>(this, "currentYearLabel", kCurrentYearLabelRect,
                                          look::YearFont(), QString());
    SetTextColour(currentYearLabel_, look::kYearColour);
    ShowYear(QString());

    mainFrame_ = MakeFrame(this, "mainFrame", kMainFrameRect);
    mainFrame_->setAccessibleName(Text(window::kGamePanelName));
    play_ = MakeButton(mainFrame_, "play", kPlayRect, window::kPlayCaption);
    frame1_ = MakeFrame(mainFrame_, "Frame1", kFrame1Rect, Text(window::kStatusCaption));
    statusLabel_ =
        MakeLabel<QLabel>(frame1_, "statusLabel", kStatusLabelRect, look::LabelFont(), QString());
    statusLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infoLabel_ =
        MakeLabel<QLabel>(mainFrame_, "infoLabel", kInfoLabelRect, look::LabelFont(), QString());

    ageFrame_ = MakeFrame(this, "ageFrame", kAgeFrameRect);
    ageFrame_->setAccessibleName(Text(window::kAgePanelName));
    ageCombo_ = new QComboBox(ageFrame_);
    Name(ageCombo_, "ageCombo");
    ageCombo_->setGeometry(kAgeComboRect);
    ageCombo_->setFont(look::DialogFont());
    ageCombo_->setEditable(false);
    ageCombo_->setFocusPolicy(Qt::StrongFocus);
    for (std::int32_t age = kLowestAge; age < kLowestAge + kAgeCount; ++age) {
        ageCombo_->addItem(QString::fromStdString(NumberText(age)));
    }
    ageCombo_->setCurrentIndex(-1);
    label1_ = MakeLabel<QLabel>(ageFrame_, "Label1", kLabel1Rect, look::LabelFont(),
                                Text(window::kAgePrompt));
    // The prompt names the list: for screen readers, and as its buddy.
    label1_->setBuddy(ageCombo_);
    ageCombo_->setAccessibleName(label1_->text());
    ageCommand_ = MakeButton(ageFrame_, "ageCommand", kAgeCommandRect, window::kSetCaption);

    korvalLabel_ = MakeLabel<LinkLabel>(this, "korvalLabel", kKorvalLabelRect, look::LinkFont(),
                                        Text(window::kKorvalCaption), Text(window::kKorvalAddress));
    authorLabel_ = MakeLabel<LinkLabel>(this, "authorLabel", kAuthorLabelRect, look::LinkFont(),
                                        Text(window::kAuthorCaption), Text(window::kAuthorAddress));
    for (LinkLabel* link : {korvalLabel_, authorLabel_}) {
        SetTextColour(link, look::kLinkColour);
    }

    // The year label lies on the banner, above the panels.
    currentYearLabel_->raise();

    setTabOrder(play_, ageCombo_);
    setTabOrder(ageCombo_, ageCommand_);

    connect(ageCommand_, &QPushButton::clicked, this, &MainFrm::OnAgeCommandClicked);
    connect(play_, &QPushButton::clicked, this, &MainFrm::OnPlayClicked);
    connect(korvalLabel_, &LinkLabel::clicked, this, &MainFrm::OnKorvalLabelClicked);
    connect(authorLabel_, &LinkLabel::clicked, this, &MainFrm::OnAuthorLabelClicked);
}

// The fonts asked for may be missing or wider on this desktop: each control's
// font shrinks just enough that its texts are whole, never below 8 pt. The
// game panel's controls are fitted when the panel is first shown, so the
// window's first frame waits only for what it shows.
void MainFrm::FitAgePanelFonts() {
    FitLabelFont(label1_, {label1_->text()});
    FitLabelFont(korvalLabel_, {korvalLabel_->text()});
    FitLabelFont(authorLabel_, {authorLabel_->text()});
}

void MainFrm::ShowGamePanel() {
    ageFrame_->hide();
    play_->setFont(look::FittedFont(play_->font(), [this](const QFont& font) {
        play_->setFont(font);
        return double(play_->sizeHint().width()) / play_->width();
    }));
    // The widest texts each label will show: eight-digit entrants, three-digit ages.
    const GameState widest{10'000'000, kWinnersPerYear, 2088, 100, 100, 888'888};
    FitLabelFont(infoLabel_, {ForDisplay(SituationText(widest))});
    FitLabelFont(statusLabel_,
                 {ForDisplay(StartStatusText()), ForDisplay(LossStatusText(widest.currentYear))});
    mainFrame_->show();
}

// The year completes the banner's heading; screen readers hear the heading too.
void MainFrm::ShowYear(const QString& year) {
    currentYearLabel_->setText(year);
    currentYearLabel_->setAccessibleName(year.isEmpty() ? Text(window::kYearName)
                                                        : Text(window::kYearName) + u' ' + year);
}

// Screen readers hear a changed status line from the label, and from the play
// button, which keeps the focus while the player plays, as its description.
void MainFrm::ShowStatus(const QString& status) {
    statusLabel_->setText(status);
    play_->setAccessibleDescription(status);
}

void MainFrm::paintEvent(QPaintEvent* /*event*/) {
    // The picture matching the screen, loaded again only when the window moves
    // to a screen of another pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (artwork::MadeForOtherRatio(banner_, ratio)) {
        banner_ = artwork::Banner(ratio);
    }
    QPainter painter(this);
    painter.fillRect(rect(), look::kPanelColour);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, banner_);
}

}  // namespace quindor
