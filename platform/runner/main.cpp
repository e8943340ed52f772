// tavrel: on Linux, what the Windows host does: runs the application of the folder "data"
// beside this program in a 1280 x 720 window, or as much of it as the screen has room for,
// shown at the engine's first frame, as the desktop application "tavrel" with the icon
// data/app_icon.png when the bundle has one.

#include "desktop_engine.h"
#include "plugin_set.h"
#include "test_report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QQuickWindow>
#include <QScreen>
#include <QSize>

#include <cmath>
#include <vector>

namespace {

// The host's window size, in logical pixels as every size here.
constexpr QSize hostSize(1280, 720);
// The smallest window in which no page cuts anything off: the home page's tone control, whose
// three equal segments each need the room of the longest label beside the check mark, and the
// splash's art above its progress bar.
constexpr QSize minimumSize(358, 282);

// The most logical pixels whose device pixels, at `ratio`, fit in the screen's `logical` ones.
// Qt rounds the screen's device pixels to the nearest logical pixel, and a window's logical
// pixels to the nearest device pixel: 1000 device pixels at 1.5 are 667 logical ones, but a
// window of 667 is 1001 device pixels high. The fewest device pixels that round to `logical`
// are the room there is.
int fittingLength(int logical, qreal ratio) {
    const int room = static_cast<int>(std::ceil((logical - 0.5) * ratio));
    return static_cast<int>(std::ceil((room + 0.5) / ratio)) - 1;
}

// The host's size within the screen's available area, at any scale factor; never below the
// minimum.
QSize firstSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return hostSize;
    }
    const QSize available = screen->availableSize();
    const qreal ratio = screen->devicePixelRatio();
    const QSize room(fittingLength(available.width(), ratio),
                     fittingLength(available.height(), ratio));
    return hostSize.boundedTo(room).expandedTo(minimumSize);
}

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
    const QSize size = firstSize();
    DesktopViewControllerRef controller =
        DesktopViewControllerCreate(size.width(), size.height(), engine);
    if (!controller) {
        return 1;
    }
    QWindow* window = windowOf(controller);
    window->setMinimumSize(minimumSize);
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
