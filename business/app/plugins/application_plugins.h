#pragma once

#include <span>

namespace tavrel {

// The application-side half of a plug-in and how it is installed.
struct ApplicationPlugin {
    const char* name;
    void (*registerWith)();
};

// The app's plug-ins with an application-side half, in the order of their installation: the
// known-folder lookup, sharing and the URL launcher.
std::span<const ApplicationPlugin> applicationPlugins();

// Installs each plug-in in turn. A plug-in whose installation fails costs one line on the
// standard error stream, naming it and the error, and the next one is installed all the same.
void registerApplicationPlugins(std::span<const ApplicationPlugin> plugins = applicationPlugins());

}  // namespace tavrel
