#include <QApplication>

#include <gtest/gtest.h>

// The engine runs on a QApplication's event loop; making it here keeps one for every test.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
