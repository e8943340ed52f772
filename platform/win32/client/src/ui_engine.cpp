/*
 * Forwards to the engine's C interface. The next-frame callback is kept here as a std::function,
 * and the C side gets a static trampoline with this object as its user data.
 */
#include "desktop/ui_engine.h"

#include <utility>

namespace desktop {

DesktopPluginRegistrarRef UiEngine::GetRegistrarForPlugin(const std::string& plugin_name) {
    return DesktopEngineGetRegistrar(engine_, plugin_name.c_str());
}

void UiEngine::ReloadSystemFonts() {
    DesktopEngineReloadSystemFonts(engine_);
}

void UiEngine::SetNextFrameCallback(std::function<void()> callback) {
    next_frame_callback_ = std::move(callback);
    DesktopEngineSetNextFrameCallback(engine_, &UiEngine::RunNextFrameCallback, this);
}

void UiEngine::RunNextFrameCallback(void* user_data) {
    auto* engine = static_cast<UiEngine*>(user_data);
    // Clears the stored callback before calling it, so the callback can set a new one without that
    // one being wiped afterwards.
    const std::function<void()> callback = std::exchange(engine->next_frame_callback_, nullptr);
    if (callback) {
        callback();
    }
}

}  // namespace desktop
