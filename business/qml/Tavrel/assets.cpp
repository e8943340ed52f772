/*
 * Resolves an asset path to a file URL under the toolkit's assets folder.
 */
#include "assets.h"

#include "desktop/toolkit.h"

namespace tavrel {

QUrl Assets::url(const QString& path) const {
    return QUrl::fromLocalFile(desktop::assetsPath() + QLatin1Char('/') + path);
}

}  // namespace tavrel
