#include <QApplication>

#include <gtest/gtest.h>

// The engine runs on a QApplication's event loop; making it here keeps one for every test.
int main(int argc, char** argv) {
    // The in-process tests need no display: offscreen, unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
