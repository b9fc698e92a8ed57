#pragma once

#include <QColor>
#include <QFont>
#include <functional>

class QPalette;

// The window's own colours and fonts. They hold whatever colour scheme, platform
// theme or widget style the desktop uses: the style may draw the controls its
// way, but what the player reads keeps these colours.
namespace quindor::look {

inline constexpr QColor kPanelColour{240, 240, 240};
inline constexpr QColor kTextColour{0, 0, 0};
inline constexpr QColor kLinkColour{0, 0, 255};
inline constexpr QColor kYearColour{255, 255, 255};

// Nothing the player reads is drawn smaller than this.
inline constexpr double kSmallestPointSize = 8.0;

// Light panels with black text, light buttons and a white list: every role of
// every colour group, so nothing of the desktop's palette shows through.
QPalette ClassicPalette();

// The classic 8-pt dialog font (an Arial-metric sans) for buttons, the age
// list and frame captions.
QFont DialogFont();
// "Verdana" 9 pt, the labels' font.
QFont LabelFont();
// "Verdana" 9.75 pt bold, the link labels' font.
QFont LinkFont();
// "Times New Roman" 23.25 pt, the year completing the banner's heading.
QFont YearFont();

// How much of the room a text needs at a font: at most 1 when it fits.
using RoomNeeded = std::function<double(const QFont&)>;

// The largest variant of `font`, at most its own size, at which the text fits.
// The size shrinks in quarter points down to kSmallestPointSize; where a text
// still does not fit (a machine without the metric-compatible fonts), the font
// is condensed instead, down to three quarters of its width. Returns the last
// variant tried when nothing fits.
QFont FittedFont(QFont font, const RoomNeeded& roomNeeded);

}  // namespace quindor::look
