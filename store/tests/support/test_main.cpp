#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test runs on a Qt event loop, as the engine does in the app.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
