#include <QApplication>
#include <QIcon>

#include "ClockSeededRandom.h"
#include "LocalCalendarClock.h"
#include "MainFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindor"));
    QApplication::setDesktopFileName(QStringLiteral("quindor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/flag.png")));

    quindor::ClockSeededRandom random;
    quindor::LocalCalendarClock clock;
    quindor::MainFrm window(
        {random, clock, quindor::DispatchPendingEvents(), quindor::ExitImmediately()});
    window.show();
    return QApplication::exec();
}
