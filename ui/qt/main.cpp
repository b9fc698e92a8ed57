#include <QApplication>

#include "ClockSeededRandom.h"
#include "DesktopSession.h"
#include "GameApplication.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"

int main(int argc, char* argv[]) {
    const auto app = quindor::OpenDesktopApplication(argc, argv);
    quindor::PresentToDesktop();

    quindor::ClockSeededRandom random;
    quindor::LocalCalendarClock clock;
    quindor::MainFrm window(
        {random, clock, quindor::DispatchPendingEvents(), quindor::ExitImmediately()});
    window.show();
    return QApplication::exec();
}
