#pragma once

#include <windows.h>

namespace quindor::win32 {

// The pictures built into the program's resources, decoded with the Windows
// Imaging Component. The picture made for two device pixels per 96-dpi pixel
// is taken above 1.5 times 96 dpi.
bool TakesDoubleSizeArtwork(int dpi);

// The banner as a 32-bit bitmap in device pixels, or nullptr when it cannot be read.
HBITMAP LoadBanner(int dpi);

// The pointing hand with its hot spot at the finger tip, or nullptr.
HCURSOR LoadHandCursor(int dpi);

}  // namespace quindor::win32
