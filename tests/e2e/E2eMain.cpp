// Runs the end-to-end tests on the real X server named by DISPLAY (see mit-xvfb.sh).
#include "Anwendung.h"
#include "platform/Application.h"

#include <QApplication>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // The real window system only: the offscreen platform bypasses what these tests are about.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "e2e_tests needs an X server; run it through tests/e2e/mit-xvfb.sh\n");
        return 1;
    }
    ui::Application app(argc, argv);
    richteAnwendungEin();
    return RUN_ALL_TESTS();
}
