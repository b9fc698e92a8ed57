/*
 * Opens the application, runs the window's event loop and hands its status to the closing call,
 * whose result the process returns.
 */
#include <QApplication>
#include <utility>

#include "ClockSeededRandom.h"
#include "DesktopSession.h"
#include "GameApplication.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"

int main(int argc, char* argv[]) {
    auto app = quindor::OpenDesktopApplication(argc, argv);
    quindor::PresentToDesktop();

    int status = 0;
    {
        // This scope destroys the window before the application closes, and the window before the
        // random source and clock declared ahead of it.
        quindor::ClockSeededRandom random;
        quindor::LocalCalendarClock clock;
        quindor::MainFrm window(
            {random, clock, quindor::DispatchPendingEvents(), quindor::ExitImmediately()});
        window.show();
        status = QApplication::exec();
    }
    return quindor::CloseDesktopApplication(std::move(app), status);
}
