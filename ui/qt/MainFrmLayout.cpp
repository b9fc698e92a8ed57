// The window's controls, built from the shared layout table, with the fonts
// fitted to this desktop and the names screen readers use. The handlers are
// in MainFrm.cpp.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <map>

#include "AgeList.h"
#include "Announcer.h"
#include "Artwork.h"
#include "ClassicLook.h"
#include "DisplayText.h"
#include "LinkLabel.h"
#include "MainFrm.h"
#include "PanelFrame.h"
#include "PushButton.h"
#include "WindowLayout.h"
#include "WindowTexts.h"

namespace quindor {

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Geometry(const layout::Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
    }
    widget->setPalette(palette);
}

// A transparent, word-wrapping label without a frame.
void SetUpLabel(QLabel* label, const layout::Control& control) {
    label->setWordWrap(true);
    label->setAlignment(
        (control.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
        Qt::AlignTop);
}

QWidget* MakeControl(const layout::Control& control, QWidget* parent) {
    const QString text = Text(control.text);
    switch (control.kind) {
        case layout::Kind::Frame:
            return new PanelFrame(text, parent);
        case layout::Kind::Label: {
            auto* label = new QLabel(text, parent);
            SetUpLabel(label, control);
            return label;
        }
        case layout::Kind::Link: {
            auto* link = new LinkLabel(text, Text(control.address), parent);
            SetUpLabel(link, control);
            return link;
        }
        case layout::Kind::AgeList:
            return new AgeList(parent);
        case layout::Kind::Button:
            return new PushButton(text, parent);
    }
    return nullptr;
}

// The texts the control will show, as Qt shows them.
QStringList WidestTexts(const QWidget* control) {
    QStringList texts;
    for (const std::string& text :
         layout::WidestTexts(layout::Find(control->objectName().toStdString()))) {
        texts.append(ForDisplay(text));
    }
    return texts;
}

// Gives the label the largest font, up to its own, at which every text it
// will show is whole inside its rectangle with each of its lines unbroken.
// Measured line by line rather than laid out: this runs for every label at
// every start.
void FitLabelFont(QLabel* label) {
    const QStringList samples = WidestTexts(label);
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
    setObjectName(Text(layout::kWindowName));
    setWindowTitle(QString::fromLatin1(window::kCaption));
    setWindowIcon(artwork::GameIcon());
    setFixedSize(layout::kClientSize.width, layout::kClientSize.height);
    setPalette(look::ClassicPalette());

    // Created in tab order, so the focus chain follows it.
    std::map<std::string_view, QWidget*> containers{{layout::kWindowName, this}};
    for (const layout::Control& control : layout::kControls) {
        QWidget* widget = MakeControl(control, containers.at(control.container));
        widget->setObjectName(Text(control.name));
        widget->setGeometry(Geometry(control.rect));
        widget->setFont(look::Font(control.font));
        if (control.textColour) {
            SetTextColour(widget, look::Colour(*control.textColour));
        }
        if (!control.accessibleName.empty()) {
            widget->setAccessibleName(Text(control.accessibleName));
        }
        if (control.kind == layout::Kind::Frame) {
            containers.emplace(control.name, widget);
        }
    }

    const auto child = [this]<typename T>(T*& member, const char* name) {
        member = findChild<T*>(QString::fromLatin1(name));
    };
    child(currentYearLabel_, "currentYearLabel");
    child(mainFrame_, "mainFrame");
    child(play_, "play");
    child(frame1_, "Frame1");
    child(statusLabel_, "statusLabel");
    child(infoLabel_, "infoLabel");
    child(ageFrame_, "ageFrame");
    child(ageCombo_, "ageCombo");
    child(label1_, "Label1");
    child(ageCommand_, "ageCommand");
    child(korvalLabel_, "korvalLabel");
    child(authorLabel_, "authorLabel");

    // The prompt names the list: for screen readers, and as its buddy.
    label1_->setBuddy(ageCombo_);
    // The year label lies on the banner, above the panels.
    currentYearLabel_->raise();
    announcer_ = new Announcer(this);

    connect(ageCommand_, &PushButton::clicked, this, &MainFrm::OnAgeCommandClicked);
    connect(play_, &PushButton::clicked, this, &MainFrm::OnPlayClicked);
    connect(ageCombo_, &AgeList::activated, this, &MainFrm::AnnounceChosenAge);
    connect(korvalLabel_, &LinkLabel::clicked, this, &MainFrm::OnKorvalLabelClicked);
    connect(authorLabel_, &LinkLabel::clicked, this, &MainFrm::OnAuthorLabelClicked);
}

// The fonts asked for may be missing or wider on this desktop: each control's
// font shrinks just enough that its texts are whole, and a button's caption
// clear of its focus frame, never below 8 pt. The game panel's controls are
// fitted when the panel is first shown, so the window's first frame waits only
// for what it shows.
void MainFrm::FitAgePanelFonts() {
    for (QLabel* label : {label1_, static_cast<QLabel*>(korvalLabel_),
                          static_cast<QLabel*>(authorLabel_)}) {
        FitLabelFont(label);
    }
    ageCommand_->FitCaption();
}

void MainFrm::FitGamePanelFonts() {
    play_->FitCaption();
    FitLabelFont(infoLabel_);
    FitLabelFont(statusLabel_);
}

void MainFrm::paintEvent(QPaintEvent* /*event*/) {
    // The picture matching the screen, loaded again only when the window moves
    // to a screen of another pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (artwork::MadeForOtherRatio(banner_, ratio)) {
        banner_ = artwork::Banner(ratio);
    }
    QPainter painter(this);
    painter.fillRect(rect(), look::Colour(layout::kPanelColour));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, banner_);
}

}  // namespace quindor
