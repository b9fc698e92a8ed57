#pragma once

namespace quindor {

// Names the running program to the desktop. Call once the application object
// exists. The application gets no icon: the window has its own, and its message
// boxes show their owner's. On X11 Qt hands a window's icon to the window
// manager right after creating the window, and while creating it as well when
// the application has an icon: with one, every size would be converted and
// sent twice.
void PresentToDesktop();

}  // namespace quindor
