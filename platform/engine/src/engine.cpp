#include "engine.h"

#include "trace.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMetaObject>

#include <functional>
#include <stdexcept>
#include <utility>

namespace desktop {

RunningEngine* RunningEngine::current() {
    return engine::Engine::current();
}

namespace engine {
namespace {

// Qt Charts needs a QApplication, not only a QGuiApplication.
std::unique_ptr<QApplication> makeApplicationIfMissing() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            throw std::runtime_error("The process's Qt application object is not a QApplication.");
        }
        return nullptr;
    }
    // QApplication keeps referring to these for its whole life.
    static int argc = 1;
    static char name[] = "desktop_engine";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine(const DesktopEngineProperties& properties)
    : ownApplication_(makeApplicationIfMissing()),
      project_(Project::fromProperties(properties)),
      library_(project_.applicationLibraryPath, project_.entryRoutine),
      core_(*this, [this](std::function<void()> task) {
          QMetaObject::invokeMethod(&routerQueue_, std::move(task), Qt::QueuedConnection);
      }) {
    current_ = this;
}

Engine::~Engine() {
    // The application's content and the plug-ins still find their engine while they go.
    core_.close();
    current_ = nullptr;
}

void Engine::startView(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("The view needs a width and a height above 0.");
    }
    core_.setView(std::make_unique<QQuickView>());
    QQuickView* view = core_.view();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(width, height);
    // Queued: with Qt's threaded render loop the signal comes from the render thread.
    connect(
        view, &QQuickWindow::frameSwapped, this, [this] { runNextFrameCallback(); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { library_.run(project_.entryArguments); }, Qt::QueuedConnection);
}

DesktopPluginRegistrarRef Engine::registrar(const std::string& pluginName) {
    traceRegistrarRequest(pluginName);
    return core_.registrar(pluginName);
}

void Engine::setNextFrameCallback(DesktopNextFrameCallback callback, void* userData) {
    nextFrame_ = callback;
    nextFrameUserData_ = userData;
}

void Engine::reloadSystemFonts() {
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    redraw();
}

void Engine::redraw() {
    if (QQuickView* view = core_.view()) {
        view->update();
    }
}

void Engine::scheduleFrame() {
    QQuickView* view = core_.view();
    if (!view) {
        return;
    }
    frameRequested_ = true;
    // Qt draws nothing into an unmapped window, and the host waits for a frame before it
    // shows the window: map it unseen.
    if (!view->isVisible()) {
        view->setOpacity(0.0);
        view->show();
    }
    view->update();
}

void Engine::endRunIfStartFailed() {
    if (core_.view() && !frameRequested_) {
        QCoreApplication::exit(1);
    }
}

void Engine::runNextFrameCallback() {
    if (nextFrame_) {
        const DesktopNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
        callback(nextFrameUserData_);
    }
}

}  // namespace engine
}  // namespace desktop
