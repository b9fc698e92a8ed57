#pragma once

#include <QColor>
#include <QFont>
#include <functional>

#include "WindowLayout.h"

class QPalette;

// The window's own colours and fonts. They hold whatever colour scheme, platform
// theme or widget style the desktop uses: the style may draw the controls its
// way, but what the player reads keeps these colours.
namespace quindor::look {

constexpr QColor Colour(const layout::Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }

inline constexpr double kSmallestPointSize = layout::kSmallestPointSize;

// Light panels with black text, light buttons and a white list: every role of
// every colour group, so nothing of the desktop's palette shows through.
QPalette ClassicPalette();

// The classic 8-pt dialog font (an Arial-metric sans) for buttons, the age
// list and frame captions.
QFont DialogFont();
// A font of the layout table; the dialog font where it names no face.
QFont Font(const layout::Font& font);

// How much of the room a text needs at a font: at most 1 when it fits.
using RoomNeeded = std::function<double(const QFont&)>;

// The largest variant of `font`, at most its own size, at which the text fits.
// The size shrinks in quarter points down to kSmallestPointSize; where a text
// still does not fit (a machine without the metric-compatible fonts), the font
// is condensed instead, down to three quarters of its width. Returns the last
// variant tried when nothing fits.
QFont FittedFont(QFont font, const RoomNeeded& roomNeeded);

}  // namespace quindor::look
