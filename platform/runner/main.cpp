// tavrel: on Linux, what the Windows host does: runs the application of the folder "data"
// beside this program in a 1280 x 720 window, shown at the engine's first frame, as the
// desktop application "tavrel" with the icon data/app_icon.png when the bundle has one.

#include "desktop_engine.h"
#include "plugin_set.h"
#include "test_report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QQuickWindow>

#include <vector>

namespace {

constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;

QWindow* windowOf(DesktopViewControllerRef controller) {
    return reinterpret_cast<QWindow*>(DesktopViewGetHWND(DesktopViewControllerGetView(controller)));
}

// The engine keeps the window unseen until its host shows it.
void showWindow(void* window) {
    auto* shown = static_cast<QWindow*>(window);
    shown->setOpacity(1.0);
    shown->showNormal();
    // As a window manager does for a new window; without one (Xvfb) the keyboard goes nowhere.
    shown->requestActivate();
}

// The process's application object, made here rather than by the engine so that the window
// system knows the application by its name: its window class and desktop file are "tavrel".
void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tavrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrel"));
    const QString icon = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("data/app_icon.png"));
    if (QFile::exists(icon)) {
        QGuiApplication::setWindowIcon(QIcon(icon));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    nameApplication();
    // Linux hands the arguments over as bytes; they are taken to be UTF-8, as the locale is.
    std::vector<const char*> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const DesktopEngineProperties project{
        L"data/app_assets",
        L"data/icudtl.dat",
        L"data/app.so",
        "",
        static_cast<int>(arguments.size()),
        arguments.empty() ? nullptr : arguments.data(),
        0,
        0,
    };
    DesktopEngineRef engine = DesktopEngineCreate(&project);
    if (!engine) {
        return 1;
    }
    DesktopViewControllerRef controller =
        DesktopViewControllerCreate(windowWidth, windowHeight, engine);
    if (!controller) {
        return 1;
    }
    QWindow* window = windowOf(controller);
    tavrel::runner::startTestReport(qobject_cast<QQuickWindow*>(window));
    window->setTitle(QStringLiteral("Pellix"));
    tavrel::runner::registerPluginSet(engine);
    DesktopEngineSetNextFrameCallback(engine, &showWindow, window);
    DesktopViewControllerForceRedraw(controller);
    // 1 when the application's start-up failed and the engine ended the run.
    const int status = QCoreApplication::exec();
    DesktopViewControllerDestroy(controller);
    return status;
}
