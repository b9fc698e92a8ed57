/*
 * Starts the desktop application, gives it its name and icon, then builds the game window from a
 * random source, a clock and two callbacks and runs the event loop until it quits.
 */
#include <QApplication>
#include <QIcon>

#include "Artwork.h"
#include "ClockSeededRandom.h"
#include "DesktopSession.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"

int main(int argc, char* argv[]) {
    const auto app = quindor::OpenDesktopApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindor"));
    // Wayland shells find the window's icon through the desktop entry of this name.
    QApplication::setDesktopFileName(QStringLiteral("io.github.quindor.quindor"));
    QApplication::setWindowIcon(quindor::artwork::GameIcon());

    // Declared before the window, so both are destroyed after it.
    quindor::ClockSeededRandom random;
    quindor::LocalCalendarClock clock;
    quindor::MainFrm window(
        {random, clock, quindor::DispatchPendingEvents(), quindor::ExitImmediately()});
    window.show();
    return QApplication::exec();
}
