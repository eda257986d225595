// Runs the window tests with the program's own windows, created as the program creates them.
// ctest runs every test in a process of its own, so each starts like the program does.
#include "Anwendung.h"
#include "Unit1.h"
#include "platform/Application.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::Application app(argc, argv);
    richteAnwendungEin();
    erzeugeFenster();
    Form1->show();
    QApplication::processEvents();
    return RUN_ALL_TESTS();
}
