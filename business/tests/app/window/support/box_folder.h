#pragma once

#include <QString>

namespace tavrel::testing {

// Where the app keeps its boxes: arvex/ of the Documents folder of the test's home.
QString boxFolder();

// Lets this test program open the boxes of boxFolder() itself while the app is not running:
// makes the core application their tasks need (once) and points Arvex there.
void openBoxFolder();

}  // namespace tavrel::testing
