#include "GameApplication.h"

#include <QApplication>

namespace quindor {

void PresentToDesktop() {
    QApplication::setApplicationName(QStringLiteral("Quindor"));
    // Wayland shells find the window's icon through the desktop entry of this name.
    QApplication::setDesktopFileName(QStringLiteral("io.github.quindor.quindor"));
}

}  // namespace quindor
