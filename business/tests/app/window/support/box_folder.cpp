/*
 * Locates the app's box folder and lets the test process open Arvex on it.
 */
#include "box_folder.h"

#include "arvex/arvex.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace tavrel::testing {

QString boxFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/arvex";
}

void openBoxFolder() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    // Being static, the application is made on the first call only; argc and argv are static too
    // because QCoreApplication keeps referring to them.
    static QCoreApplication application(argc, argv);
    arvex::Arvex().init(boxFolder());
}

}  // namespace tavrel::testing
