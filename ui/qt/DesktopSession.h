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

// Closes the application once its windows are gone and returns `status`, the
// process's exit status. Under Wayland the process ends here instead, with
// `status`, without the toolkit's teardown: Qt 6.4's Wayland client can hang
// for good while it stops its event threads (one of them left waiting for a
// read another prepared when the application quit), a window gone and its
// process never ending. Like the game's other end (ExitImmediately), that
// end runs no destructors, so a leak checker has nothing to check there.
int CloseDesktopApplication(std::unique_ptr<QApplication> application, int status);

}  // namespace quindor
