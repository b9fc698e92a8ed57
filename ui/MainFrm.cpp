#include "MainFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ClickableLabel.h"
#include "Game.h"
#include "Texts.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

const QColor kPanelColour(240, 240, 240);
const QColor kLinkColour(0, 0, 255);
const QColor kYearColour(255, 255, 255);
constexpr QSize kClientSize(603, 262);
constexpr QPoint kCursorHotSpot(12, 9);

// Geometry in pixels, relative to each control's container.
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

constexpr char kLabelFamily[] = "Verdana";
constexpr double kLabelPointSize = 9.0;
constexpr double kLinkPointSize = 9.75;
constexpr char kYearFamily[] = "Times New Roman";
constexpr double kYearPointSize = 23.25;
// Fonts are shrunk in these steps until their text fits, never below the floor.
constexpr double kFitStep = 0.25;
constexpr double kSmallestPointSize = 6.0;

// Group frames: a thin border on the panel colour; the caption of a captioned
// frame interrupts its top border line.
QString FrameStyle() {
    return QStringLiteral(
               "QGroupBox { background-color: %1; border: 1px solid palette(mid);"
               " border-radius: 2px; }"
               "QGroupBox#Frame1 { margin-top: 6px; }"
               "QGroupBox#Frame1::title { subcontrol-origin: margin; subcontrol-position: top left;"
               " left: 6px; padding: 0px 2px; background-color: %1; }")
        .arg(kPanelColour.name());
}

constexpr int kDisplayFlags = Qt::AlignLeft | Qt::AlignTop;

// The core joins lines with CR LF; a label wants a plain line feed.
QString ForDisplay(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QFont NamedFont(const char* family, double pointSize, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// The largest font, up to the given one, for which `fits` holds, in steps of
// kFitStep and never below kSmallestPointSize.
QFont ShrunkToFit(QFont font, const std::function<bool(const QFont&)>& fits) {
    while (!fits(font) && font.pointSizeF() - kFitStep >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - kFitStep);
    }
    return font;
}

// Gives the label the largest font, up to its own, at which every sample wraps
// inside its rectangle without clipping.
void FitLabelFont(QLabel* label, const QStringList& samples) {
    const QSize box = label->contentsRect().size();
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    label->setFont(ShrunkToFit(label->font(), [&](const QFont& font) {
        for (const QString& sample : samples) {
            const QRect needed = QFontMetrics(font).boundingRect(
                QRect(QPoint(0, 0), QSize(box.width(), 1 << 20)), flags, sample);
            if (needed.width() > box.width() || needed.height() > box.height()) {
                return false;
            }
        }
        return true;
    }));
}

template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font,
                 const QString& text = {}) {
    auto* label = new Label(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::Alignment(kDisplayFlags));
    return label;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QRect& geometry,
                     const QString& caption = {}) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    frame->setAutoFillBackground(true);
    return frame;
}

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
      services_(std::move(services)),
      banner_(QStringLiteral(":/assets/banner.jpg")) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QString::fromLatin1(window::kCaption));
    setWindowIcon(QIcon(QStringLiteral(":/assets/flag.png")));
    setFixedSize(kClientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, kPanelColour);
    setPalette(background);
    setStyleSheet(FrameStyle());

    BuildControls();
    FitFontsToControls();
    OnStartUp();
}

MainFrm::~MainFrm() = default;

void MainFrm::BuildControls() {
    const QFont labelFont = NamedFont(kLabelFamily, kLabelPointSize);
    const QFont linkFont = NamedFont(kLabelFamily, kLinkPointSize, true);

    // Created in tab order so the focus chain matches it.
    currentYearLabel_ = MakeLabel(this, "currentYearLabel", kCurrentYearLabelRect,
                                  NamedFont(kYearFamily, kYearPointSize));
    QPalette white = currentYearLabel_->palette();
    white.setColor(QPalette::WindowText, kYearColour);
    currentYearLabel_->setPalette(white);

    mainFrame_ = MakeFrame(this, "mainFrame", kMainFrameRect);
    play_ = new QPushButton(QString::fromLatin1(window::kPlayCaption), mainFrame_);
    play_->setObjectName(QStringLiteral("play"));
    play_->setGeometry(kPlayRect);
    frame1_ =
        MakeFrame(mainFrame_, "Frame1", kFrame1Rect, QString::fromLatin1(window::kStatusCaption));
    statusLabel_ = MakeLabel(frame1_, "statusLabel", kStatusLabelRect, labelFont);
    statusLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infoLabel_ = MakeLabel(mainFrame_, "infoLabel", kInfoLabelRect, labelFont);

    ageFrame_ = MakeFrame(this, "ageFrame", kAgeFrameRect);
    ageCombo_ = new QComboBox(ageFrame_);
    ageCombo_->setObjectName(QStringLiteral("ageCombo"));
    ageCombo_->setGeometry(kAgeComboRect);
    ageCombo_->setEditable(false);
    for (std::int32_t age = kLowestAge; age < kLowestAge + kAgeCount; ++age) {
        ageCombo_->addItem(QString::fromStdString(NumberText(age)));
    }
    ageCombo_->setCurrentIndex(-1);
    label1_ = MakeLabel(ageFrame_, "Label1", kLabel1Rect, labelFont,
                        QString::fromLatin1(window::kAgePrompt));
    ageCommand_ = new QPushButton(QString::fromLatin1(window::kSetCaption), ageFrame_);
    ageCommand_->setObjectName(QStringLiteral("ageCommand"));
    ageCommand_->setGeometry(kAgeCommandRect);

    const QCursor hand(QPixmap(QStringLiteral(":/assets/hand-cursor.png")), kCursorHotSpot.x(),
                       kCursorHotSpot.y());
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, kLinkColour);
    korvalLabel_ = MakeLabel<ClickableLabel>(this, "korvalLabel", kKorvalLabelRect, linkFont,
                                             QString::fromLatin1(window::kKorvalCaption));
    authorLabel_ = MakeLabel<ClickableLabel>(this, "authorLabel", kAuthorLabelRect, linkFont,
                                             QString::fromLatin1(window::kAuthorCaption));
    for (ClickableLabel* link : {korvalLabel_, authorLabel_}) {
        link->setPalette(blue);
        link->setCursor(hand);
    }

    // The year label lies on the banner, above the panels.
    currentYearLabel_->raise();

    for (QWidget* focusable : std::initializer_list<QWidget*>{play_, ageCombo_, ageCommand_}) {
        focusable->setFocusPolicy(Qt::StrongFocus);
    }
    setTabOrder(play_, ageCombo_);
    setTabOrder(ageCombo_, ageCommand_);

    connect(ageCommand_, &QPushButton::clicked, this, &MainFrm::OnAgeCommandClicked);
    connect(play_, &QPushButton::clicked, this, &MainFrm::OnPlayClicked);
    connect(korvalLabel_, &ClickableLabel::clicked, this, &MainFrm::OnKorvalLabelClicked);
    connect(authorLabel_, &ClickableLabel::clicked, this, &MainFrm::OnAuthorLabelClicked);
}

// The layout was drawn for narrower fonts than this desktop may have: shrink
// each font just enough that its texts are whole in their controls.
void MainFrm::FitFontsToControls() {
    // The default font is sized so the play button shows its whole caption.
    const QFont standard = ShrunkToFit(QApplication::font(), [this](const QFont& font) {
        play_->setFont(font);
        return play_->sizeHint().width() <= play_->width();
    });
    for (QWidget* control : std::initializer_list<QWidget*>{play_, ageCombo_, ageCommand_}) {
        control->setFont(standard);
    }

    // The widest texts each label will show: eight-digit entrants, three-digit ages.
    const GameState widest{10'000'000, kWinnersPerYear, 2088, 100, 100, 888'888};
    FitLabelFont(infoLabel_, {ForDisplay(SituationText(widest))});
    FitLabelFont(statusLabel_,
                 {ForDisplay(StartStatusText()), ForDisplay(LossStatusText(widest.currentYear))});
    FitLabelFont(label1_, {label1_->text()});
    FitLabelFont(korvalLabel_, {korvalLabel_->text()});
    FitLabelFont(authorLabel_, {authorLabel_->text()});
}

void MainFrm::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColour);
    painter.drawPixmap(0, 0, banner_);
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
        ageFrame_->hide();
        mainFrame_->show();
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
    statusLabel_->setText(ForDisplay(StartStatusText()));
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
    statusLabel_->setText(ForDisplay(LossStatusText(state_.currentYear)));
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
    currentYearLabel_->setText(ForDisplay(YearText(state_)));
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
