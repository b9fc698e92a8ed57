// Entry points of the Quindor artwork generator.
#pragma once

#include <QString>

// Each writer saves one file into `dir` and returns false on failure.
bool writeBanner(const QString& dir);
bool writeFlagIcon(const QString& dir);
bool writeHandCursor(const QString& dir);
