#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "GameApplication.h"

int main(int argc, char* argv[]) {
    // Test discovery runs this program too, without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    quindor::PresentToDesktop();  // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
