#pragma once

#include "desktop_engine.h"

namespace tavrel::runner {

// Registers the host's eight plug-ins with the engine, in their fixed order.
void registerPluginSet(DesktopEngineRef engine);

}  // namespace tavrel::runner
