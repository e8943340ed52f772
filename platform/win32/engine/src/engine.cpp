#include "engine.h"

#include "trace.h"
#include "uncaught_error_text.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace desktop::win32 {
namespace {

// The font that the view draws with: the system's message font.
UniqueFont systemFont() {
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

Engine::Engine(const DesktopEngineProperties& properties)
    : project_(Project::fromProperties(properties)),
      library_(project_.applicationLibraryPath, project_.entryRoutine),
      router_([this](std::function<void()> task) { tasks_.post(std::move(task)); }),
      font_(systemFont()) {
    current_ = this;
}

Engine::~Engine() {
    view_.reset();
    while (!registrars_.empty()) {
        registrars_.pop_back();
    }
    current_ = nullptr;
}

void Engine::startView(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("The view needs a width and a height above 0.");
    }
    view_ = std::make_unique<ViewWindow>(width, height, [this] { scheduleFrame(); });
    tasks_.post([this] { runEntryRoutine(); });
}

void Engine::runEntryRoutine() {
    try {
        library_.run(project_.entryArguments);
    } catch (...) {
        std::fprintf(stderr, "%s\n", common::uncaughtErrorText(std::current_exception()).c_str());
        trace("entry-routine-failed");
        std::fflush(nullptr);
        // The host's message loop ends with exit status 0, whatever the quit message carries:
        // only the engine can end the run with 1.
        ExitProcess(1);
    }
}

DesktopPluginRegistrarRef Engine::registrar(const std::string& pluginName) {
    trace("registrar " + pluginName + " view=" + (view_ ? "1" : "0") +
          " embedded=" + (view_ && view_->embedded() ? "1" : "0"));
    const auto known = std::find_if(registrars_.begin(), registrars_.end(),
                                    [&](const auto& entry) { return entry->name == pluginName; });
    if (known != registrars_.end()) {
        return known->get();
    }
    registrars_.push_back(std::make_unique<DesktopPluginRegistrar>(*this, pluginName));
    return registrars_.back().get();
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
    font_ = systemFont();
    scheduleFrame();
}

void Engine::scheduleFrame() {
    if (!view_ || framePending_) {
        return;
    }
    framePending_ = true;
    tasks_.post([this] { drawFrame(); });
}

void Engine::drawFrame() {
    framePending_ = false;
    ++frames_;
    view_->drawFrame(frames_, font_.get());
    if (frameObserver_) {
        frameObserver_(frames_, frameObserverUserData_);
    }
    if (nextFrame_) {
        const DesktopNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
        callback(nextFrameUserData_);
    }
}

}  // namespace desktop::win32
