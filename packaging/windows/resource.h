#pragma once

// Resource ids shared by the program's resource script and its tests.
// The program icon has the lowest id, so Windows shows it for the .exe file.
#define QUINDOR_ICON_ID 1
