#pragma once

#include "desktop_engine.h"
#include "hosted_engine.h"
#include "message_router.h"
#include "plugin_registrar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace desktop::common {

// What every engine holds alike: the message router, the plug-ins' registrars and the view, of
// the toolkit's type View. It goes in that reverse order: the view with the application's
// content, the plug-ins, the router.
template <class View>
class EngineCore {
  public:
    // owner is the engine that holds this core; its registrars hand it to the plug-ins.
    EngineCore(HostedEngine& owner, MessageRouter::Post post)
        : owner_(owner), router_(std::move(post)) {}
    ~EngineCore() { close(); }
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    DesktopMessengerRef messenger(Side side) { return router_.messenger(side); }

    DesktopPluginRegistrarRef registrar(const std::string& pluginName) {
        const auto known =
            std::find_if(registrars_.begin(), registrars_.end(),
                         [&](const auto& entry) { return entry->name == pluginName; });
        if (known != registrars_.end()) {
            return known->get();
        }
        registrars_.push_back(std::make_unique<DesktopPluginRegistrar>(owner_, pluginName));
        return registrars_.back().get();
    }

    View* view() const { return view_.get(); }
    // A view handle of the C interface is the view itself.
    DesktopViewRef viewHandle() const { return reinterpret_cast<DesktopViewRef>(view_.get()); }
    static View* fromHandle(DesktopViewRef view) { return reinterpret_cast<View*>(view); }
    // REQUIRES: no view yet.
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }

    // Destroys the view, then the plug-ins' registrars; the router stays until the core goes.
    void close() {
        view_.reset();
        // One at a time from the back: the plug-ins go in the reverse order of their
        // registration, which clear() does not promise.
        while (!registrars_.empty()) {
            registrars_.pop_back();
        }
    }

  private:
    HostedEngine& owner_;
    MessageRouter router_;
    std::vector<std::unique_ptr<DesktopPluginRegistrar>> registrars_;
    std::unique_ptr<View> view_;
};

}  // namespace desktop::common
