/*
 * Starts the engine for a toolkit application: it initialises the UI binding, finds the Documents
 * folder and passes the engine that folder joined with "arvex", adding a separator only where one
 * is missing.
 */
#include "arvex/arvex_toolkit.h"

#include "desktop/known_folders.h"
#include "desktop/toolkit.h"

namespace arvex {

QCoro::Task<> initForToolkit(ArvexImpl& engine) {
    desktop::ensureInitialized();
    const QString documents = desktop::documentsFolder();
    engine.init(joinPath(documents, QStringLiteral("arvex")));
    co_return;
}

QString joinPath(const QString& folder, const QString& name, QChar separator) {
    const bool endsInSeparator = folder.endsWith(separator) || folder.endsWith(QLatin1Char('/'));
    return endsInSeparator ? folder + name : folder + separator + name;
}

}  // namespace arvex
