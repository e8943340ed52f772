#pragma once

#include "desktop_engine.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace desktop::engine {

// What an engine runs, copied from the host's record with every path made absolute.
struct Project {
    // REQUIRES: a Qt application object exists (relative paths start at its executable's folder).
    static Project fromProperties(const DesktopEngineProperties& properties);

    QString assetsPath;
    QString icuDataPath;
    QString applicationLibraryPath;
    QByteArray entryRoutine;
    QList<QByteArray> entryArguments;
};

}  // namespace desktop::engine
