#include "ClassicLook.h"

#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace quindor::look {

namespace {

constexpr double kFitStep = 0.25;
constexpr int kStretchStep = 5;
constexpr int kNarrowestStretch = 75;  // per cent of the font's normal width

QFont MakeFont(const QStringList& families, double pointSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Lowers one measure of the font (its size or its width) until the text fits
// or the floor is reached. A text's width grows about in proportion to either,
// so the value that should just fit is tried first, then steps below it: every
// value tried costs a font engine, so there are few. Returns the room needed
// at the last value.
double Narrowed(QFont& font, double current, double needed, double step, double floor,
                const std::function<void(QFont&, double)>& set, const RoomNeeded& roomNeeded) {
    double value = std::max(floor, std::floor(current / needed / step) * step);
    set(font, value);
    needed = roomNeeded(font);
    while (needed > 1.0 && value - step >= floor) {
        value -= step;
        set(font, value);
        needed = roomNeeded(font);
    }
    return needed;
}

}  // namespace

QPalette ClassicPalette() {
    const QColor textColour = Colour(layout::kTextColour);
    const QColor panelColour = Colour(layout::kPanelColour);
    const QColor linkColour = Colour(layout::kLinkColour);
    const QColor white(255, 255, 255);
    const QColor light(227, 227, 227);
    const QColor shade(160, 160, 160);
    const QColor shadow(105, 105, 105);
    const QColor greyText(109, 109, 109);
    const QColor highlight(0, 120, 215);
    const QColor tooltip(255, 255, 225);

    QPalette palette(textColour, panelColour, white, shade, shade, textColour, white, white,
                     panelColour);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Midlight, light);
        palette.setColor(group, QPalette::Shadow, shadow);
        palette.setColor(group, QPalette::ButtonText, textColour);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, linkColour);
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        palette.setColor(group, QPalette::ToolTipBase, tooltip);
        palette.setColor(group, QPalette::ToolTipText, textColour);
        palette.setColor(group, QPalette::PlaceholderText, greyText);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, greyText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, panelColour);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, shade);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, white);
    palette.setColor(QPalette::Disabled, QPalette::Link, linkColour);
    palette.setColor(QPalette::Disabled, QPalette::ToolTipBase, tooltip);
    palette.setColor(QPalette::Disabled, QPalette::ToolTipText, textColour);
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, greyText);
    return palette;
}

// "Liberation Sans" is the metric twin of Arial, the nearest to the classic
// dialog font here; "Arial" names it where it is missing.
QFont DialogFont() { return Font(layout::kDialogFont); }

QFont Font(const layout::Font& font) {
    const QStringList families =
        font.face.empty() ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}
                          : QStringList{QString::fromLatin1(font.face.data(),
                                                            qsizetype(font.face.size()))};
    return MakeFont(families, font.pointSize, font.bold);
}

QFont FittedFont(QFont font, const RoomNeeded& roomNeeded) {
    double needed = roomNeeded(font);
    if (needed > 1.0) {
        needed = Narrowed(font, font.pointSizeF(), needed, kFitStep, kSmallestPointSize,
                          &QFont::setPointSizeF, roomNeeded);
    }
    if (needed > 1.0) {
        Narrowed(
            font, double(QFont::Unstretched), needed, kStretchStep, kNarrowestStretch,
            [](QFont& f, double stretch) { f.setStretch(int(stretch)); }, roomNeeded);
    }
    return font;
}

}  // namespace quindor::look
