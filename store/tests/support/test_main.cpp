#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test runs on a Qt event loop, as the engine does in the app.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // The event loop's pool threads make a forked child unsafe: a death test's child starts
    // afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
