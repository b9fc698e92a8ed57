// Entry points of the Quindor artwork generator.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Each writer saves its files into `dir` and returns false on failure.
// The banner is also saved losslessly as PNG into `masterDir` unless it is
// empty, for the encoders of the web page's smaller formats.
bool writeBanner(const QString& dir, const QString& masterDir);
bool writeFlagIcons(const QString& dir);
bool writeWindowsIcon(const QString& dir);
bool writeHandCursor(const QString& dir);

// The flag icon is drawn separately for each of these sizes, in pixels.
QList<int> flagIconSizes();
// The flag icon for one of flagIconSizes(); a null image for any other size.
QImage flagIcon(int size);
