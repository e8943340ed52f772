#include "desktop/known_folders.h"

#include <QStandardPaths>

#include <stdexcept>

namespace desktop {

QString documentsFolder() {
    // Qt asks the platform itself: SHGetKnownFolderPath on Windows, the XDG user folders here.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        throw std::runtime_error("The platform names no Documents folder.");
    }
    return folder;
}

}  // namespace desktop
