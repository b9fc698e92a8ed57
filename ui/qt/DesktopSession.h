#pragma once

#include <memory>

class QApplication;

namespace quindor {

// Creates the application on the desktop session's window system. Where none
// can be started (no session at all, or a display that cannot be reached) it
// writes one line saying so on stderr and ends the process with status 1,
// instead of Qt's plugin report and abort. Messages Qt logs while starting are
// held back and passed on once the start has succeeded.
std::unique_ptr<QApplication> OpenDesktopApplication(int& argc, char** argv);

}  // namespace quindor
