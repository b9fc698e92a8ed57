#pragma once

#include <QString>
#include <string>

namespace quindor {

// The core joins lines with CR LF; Qt's labels and message boxes want a plain line feed.
inline QString ForDisplay(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace quindor
