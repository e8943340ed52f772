/*
 * Runs one project. The constructor loads the project, the library and the font, then publishes
 * the engine as current. startView makes the view and queues the entry routine, and frames are
 * drawn only from queued tasks. scheduleFrame merges requests through framePending_. drawFrame
 * numbers each frame, draws it, tells the observer, then fires the one-shot next-frame callback,
 * in that order. The destructor closes the core before clearing current_, so teardown code can
 * still find the engine.
 */
#include "engine.h"

#include "trace.h"
#include "uncaught_error_text.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace desktop::win32 {
namespace {

// The font that the view draws with: the system's message font.
UniqueFont systemFont() {
    // cbSize must be set before the call, or the system rejects the structure.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot read the system's fonts");
    }
    UniqueFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    if (!font) {
        throw std::runtime_error("Cannot make the system's message font.");
    }
    return font;
}

}  // namespace

Engine* Engine::current_ = nullptr;

// Members are built in declaration order: project_ before library_, which needs its paths, and
// tasks_ before core_, whose post function queues onto tasks_.
Engine::Engine(const DesktopEngineProperties& properties)
    : project_(Project::fromProperties(properties)),
      library_(project_.applicationLibraryPath, project_.entryRoutine),
      font_(systemFont()),
      core_(*this, [this](std::function<void()> task) { tasks_.post(std::move(task)); }) {
    // current_ is set only once every member is built, so a constructor that throws leaves it
    // unchanged.
    current_ = this;
}

Engine::~Engine() {
    // Only a view controller's engine has a view.
    if (core_.view()) {
        trace("view-controller-destroy");
    }
    // The view and the plug-ins still find their engine while they go.
    core_.close();
    current_ = nullptr;
}

void Engine::startView(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("The view needs a width and a height above 0.");
    }
    // The view's redraw requests go through scheduleFrame, so they merge with other requests.
    core_.setView(std::make_unique<ViewWindow>(width, height, [this] { scheduleFrame(); }));
    // Queued instead of called directly, so startView returns and the view exists before the
    // application's code runs.
    tasks_.post([this] { runEntryRoutine(); });
    trace("view-controller-create " + std::to_string(width) + "x" + std::to_string(height));
}

void Engine::runEntryRoutine() {
    try {
        library_.run(project_.entryArguments);
    } catch (...) {
        std::fprintf(stderr, "%s\n", common::uncaughtErrorText(std::current_exception()).c_str());
        trace("entry-routine-failed");
        // Flushes every C stream so the error text is written before the process ends.
        std::fflush(nullptr);
        // The host's message loop ends with exit status 0, whatever the quit message carries:
        // only the engine can end the run with 1.
        ExitProcess(1);
    }
}

DesktopPluginRegistrarRef Engine::registrar(const std::string& pluginName) {
    const ViewWindow* view = core_.view();
    trace("registrar " + pluginName + " view=" + (view ? "1" : "0") +
          " embedded=" + (view && view->embedded() ? "1" : "0"));
    return core_.registrar(pluginName);
}

void Engine::setNextFrameCallback(DesktopNextFrameCallback callback, void* userData) {
    nextFrame_ = callback;
    nextFrameUserData_ = userData;
}

void Engine::setFrameObserver(DesktopFrameObserver observer, void* userData) {
    frameObserver_ = observer;
    frameObserverUserData_ = userData;
}

void Engine::reloadSystemFonts() {
    trace("reload-fonts");
    // The new font is built before the old one is freed, so a throw keeps the old font.
    font_ = systemFont();
    scheduleFrame();
}

void Engine::scheduleFrame() {
    // Without a view there is nothing to draw. With a frame already queued, that frame serves this
    // request.
    if (!core_.view() || framePending_) {
        return;
    }
    framePending_ = true;
    tasks_.post([this] { drawFrame(); });
}

void Engine::drawFrame() {
    // Cleared first, so requests made while drawing queue the next frame. frames_ counts from 1,
    // the first frame.
    framePending_ = false;
    ++frames_;
    core_.view()->drawFrame(frames_, font_.get());
    if (frameObserver_) {
        frameObserver_(frames_, frameObserverUserData_);
    }
    if (nextFrame_) {
        // Taken before the call, so the callback may set a new one for the following frame.
        const DesktopNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
        callback(nextFrameUserData_);
    }
}

}  // namespace desktop::win32
