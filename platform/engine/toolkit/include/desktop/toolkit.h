#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// The application's binding to the UI engine that runs it. Everything here runs on the
// engine's event loop; every function but ensureInitialized REQUIRES a running engine and
// throws the same error as ensureInitialized without one.
namespace desktop {

// Finds the engine that runs this application. Doing it again changes nothing. Throws
// std::runtime_error when no engine runs in this process.
void ensureInitialized();

// The window that the application draws into, and the QML engine that loads its content.
QQuickWindow* view();
QQmlEngine* qmlEngine();

// Absolute path of the application's assets folder.
QString assetsPath();

// Shows the QML file `root` (its root object an Item) in the view, sized to the view, and asks
// for the first frame. Throws std::runtime_error with Qt's messages when it cannot be loaded.
void runApp(const QUrl& root);

}  // namespace desktop
