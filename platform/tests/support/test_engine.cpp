/*
 * Owns one engine created by DesktopEngineCreate over the probe library. destroy and release both
 * set engine_ to null, so once either has run, the destructor passes null to DesktopEngineDestroy.
 */
#include "test_engine.h"

#include <QString>

#include <stdexcept>
#include <string>
#include <utility>

namespace desktop::testing {

TestEngine::TestEngine() {
    // library must stay alive through the create call, because properties holds only its c_str()
    // pointer.
    const std::wstring library = QStringLiteral(PROBE_LIBRARY).toStdWString();
    const DesktopEngineProperties properties{
        L"", L"", library.c_str(), nullptr, 0, nullptr, 0, 0,
    };
    engine_ = DesktopEngineCreate(&properties);
    // A null handle means creation failed; throwing stops the test before anything uses that
    // handle.
    if (!engine_) {
        throw std::runtime_error("Cannot create the test engine.");
    }
}

TestEngine::~TestEngine() {
    destroy();
}

DesktopPluginRegistrarRef TestEngine::registrar(const char* pluginName) const {
    return DesktopEngineGetRegistrar(engine_, pluginName);
}

DesktopEngineRef TestEngine::release() {
    return std::exchange(engine_, nullptr);
}

void TestEngine::destroy() {
    DesktopEngineDestroy(engine_);
    engine_ = nullptr;
}

}  // namespace desktop::testing
