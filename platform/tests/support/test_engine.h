#pragma once

#include "desktop_engine.h"

namespace desktop::testing {

// An engine without a view, over the probe application library, as the channel tests need:
// its entry routine never runs.
class TestEngine {
  public:
    TestEngine();
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    DesktopEngineRef handle() const { return engine_; }
    DesktopPluginRegistrarRef registrar(const char* pluginName) const;
    // Destroys the engine before the object goes.
    void destroy();
    // Hands the engine over to the caller.
    DesktopEngineRef release();

  private:
    DesktopEngineRef engine_;
};

}  // namespace desktop::testing
