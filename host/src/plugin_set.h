#pragma once

#include "desktop/ui_engine.h"

// Registers the host's eight plug-ins with the engine, in their fixed order. The registration
// functions of the cloud backend's three channel plug-ins are linked into the host, which
// exports them; the other five come from plug-in libraries of their own.
void RegisterPluginSet(desktop::UiEngine& engine);
