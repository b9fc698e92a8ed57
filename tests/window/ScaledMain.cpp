#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "GameApplication.h"

// The window tests at 200 % display scaling: Qt's scale factor must be set
// before the application starts, so these run in a program of their own.
int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    quindor::PresentToDesktop();  // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
