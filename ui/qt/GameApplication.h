#pragma once

namespace quindor {

// Names the running program to the desktop and gives it the game's icon.
// Call once the application object exists.
void PresentToDesktop();

}  // namespace quindor
