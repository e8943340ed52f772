// A stand-in application for the runner's tests. It logs what it received and saw to the file
// of TAVREL_PROBE_LOG, starts up through the window-manager plug-in as the app does, shows a
// trivial QML item and closes its window once the host has shown it.
//   arguments <count>
//   argument <hex of its UTF-8 bytes>      one line per argument
//   at-entry visible=<0|1> title=<title> size=<width>x<height>
//   title <title after setTitle>
//   shown frames=<frames swapped before the window was shown>
//   error <what>                           when start-up fails

#include "probe_log.h"

#include "desktop/method_channel.h"
#include "desktop/toolkit.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace {

QByteArray windowState(const QQuickWindow& window) {
    return "visible=" + QByteArray::number(window.isVisible() ? 1 : 0) +
           " title=" + window.title().toUtf8() + " size=" + QByteArray::number(window.width()) +
           'x' + QByteArray::number(window.height());
}

// Logs, once, how many frames were swapped when the host made the window visible and opaque,
// then closes the window.
void watchForShow(QQuickWindow* window) {
    auto frames = std::make_shared<int>(0);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    auto check = [window, frames, logged = std::make_shared<bool>(false)] {
        if (*logged || !window->isVisible() || window->opacity() != 1.0) {
            return;
        }
        *logged = true;
        probe::logLine("shown frames=" + QByteArray::number(*frames));
        QTimer::singleShot(0, window, &QWindow::close);
    };
    QObject::connect(window, &QWindow::opacityChanged, window, check);
    QObject::connect(window, &QWindow::visibleChanged, window, check);
    check();
}

QQuickWindow* enterStartUp() {
    desktop::ensureInitialized();
    QQuickWindow* window = desktop::view();
    probe::logLine("at-entry " + windowState(*window));
    return window;
}

void finishStartUp(QQuickWindow* window) {
    probe::logLine("title " + window->title().toUtf8());
    watchForShow(window);
    desktop::runApp(QUrl::fromLocalFile(desktop::assetsPath() + "/probe.qml"));
}

void failStartUp(const std::exception& error) {
    probe::logLine(QByteArray("error ") + error.what());
    QCoreApplication::exit(3);
}

// Outside the coroutine: GCC 12 cannot build an initializer list inside a co_await.
QCborMap titleArguments() {
    return QCborMap{{QStringLiteral("title"), QStringLiteral("Tavrel")}};
}

QCoro::Task<> startUp() {
    try {
        QQuickWindow* window = enterStartUp();
        const desktop::MethodChannel windowManager(QStringLiteral("window_manager"));
        co_await windowManager.invokeMethod(QStringLiteral("ensureInitialized"));
        co_await windowManager.invokeMethod(QStringLiteral("setTitle"), titleArguments());
        finishStartUp(window);
    } catch (const std::exception& error) {
        failStartUp(error);
    }
}

}  // namespace

extern "C" Q_DECL_EXPORT void tavrel_app_main(int argc, const char** argv) {
    probe::logLine("arguments " + QByteArray::number(argc));
    for (int index = 0; index < argc; ++index) {
        probe::logLine("argument " + QByteArray(argv[index]).toHex());
    }
    startUp();
}
