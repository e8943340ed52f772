#pragma once

#include <string>

namespace desktop::engine {

// When the environment variable DESKTOP_ENGINE_TRACE names a file, appends the line
// "registrar <plug-in name>" to it, so that a test can see which plug-ins a host registered
// and in which order.
void traceRegistrarRequest(const std::string& pluginName);

}  // namespace desktop::engine
