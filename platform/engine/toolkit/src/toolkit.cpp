/*
 * Implements the toolkit's functions over runningEngine and runningView, so each throws their
 * errors when no engine or view exists.
 */
#include "desktop/toolkit.h"

#include "running_engine_lookup.h"

#include <QQmlError>
#include <QQuickView>

#include <stdexcept>

namespace desktop {

void ensureInitialized() {
    // Only the lookup's throw matters here; the engine it finds is not kept.
    runningEngine();
}

QQuickWindow* view() {
    return &runningView();
}

QQmlEngine* qmlEngine() {
    return runningView().engine();
}

QString assetsPath() {
    return runningEngine().assetsPath();
}

void runApp(const QUrl& root) {
    QQuickView& view = runningView();
    view.setSource(root);
    // Any status but Ready counts as failure; each of Qt's errors goes on its own line after the
    // URL.
    if (view.status() != QQuickView::Ready) {
        QString messages;
        for (const QQmlError& error : view.errors()) {
            messages += QLatin1Char('\n') + error.toString();
        }
        throw std::runtime_error("Cannot show " + root.toString().toStdString() + ':' +
                                 messages.toStdString());
    }
    // The first frame is asked for only after the source has loaded.
    runningEngine().scheduleFrame();
}

}  // namespace desktop
