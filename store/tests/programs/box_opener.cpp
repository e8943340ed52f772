// The second process of the lock tests: opens the box "box" of the directory it is given, while
// the test holds that box open, and prints "child opened the box" or "child refused: <error
// code>".

#include "backend/backend_manager.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: arvex_box_opener DIRECTORY" << std::endl;
        return 2;
    }
    try {
        auto backend = arvex::testing::runTask(
            arvex::BackendManager::select()->open(QStringLiteral("box"), arguments[1]));
        std::cout << "child opened the box" << std::endl;
    } catch (const std::system_error& error) {
        std::cout << "child refused: " << error.code().value() << std::endl;
    } catch (const std::exception& error) {
        std::cout << "failed: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
