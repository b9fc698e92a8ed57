#pragma once

// Resource ids shared by the program's resource script, the program and its tests.
// The program icon has the lowest id, so Windows shows it for the .exe file.
#define QUINDOR_ICON_ID 1
// Pictures as RCDATA, decoded at run time: the banner and the hand cursor, each
// at 96 dpi and at twice that.
#define QUINDOR_BANNER_ID 2
#define QUINDOR_BANNER_2X_ID 3
#define QUINDOR_HAND_ID 4
#define QUINDOR_HAND_2X_ID 5
