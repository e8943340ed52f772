#include "app/plugins/application_plugins.h"

#include <cstdio>
#include <exception>

namespace tavrel {
namespace {

// The known-folder lookup is linked into the app and asks the platform on each call; sharing
// and the URL launcher are not used by the app. So their halves have nothing to set up, and
// take their place in the order only.
void nothingToSetUp() {}

}  // namespace

std::span<const ApplicationPlugin> applicationPlugins() {
    static constexpr ApplicationPlugin plugins[] = {
        {"known_folders", &nothingToSetUp},
        {"share", &nothingToSetUp},
        {"url_launcher", &nothingToSetUp},
    };
    return plugins;
}

void registerApplicationPlugins(std::span<const ApplicationPlugin> plugins) {
    for (const ApplicationPlugin& plugin : plugins) {
        try {
            plugin.registerWith();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Plug-in %s failed to register: %s\n", plugin.name, error.what());
        } catch (...) {
            std::fprintf(stderr, "Plug-in %s failed to register: an unknown error\n", plugin.name);
        }
    }
}

}  // namespace tavrel
