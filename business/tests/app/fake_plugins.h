#pragma once

#include "test_engine.h"

#include "desktop/platform_error.h"

#include <QCborArray>
#include <QCborValue>

#include <optional>
#include <string>
#include <vector>

namespace tavrel::testing {

// Stand-ins for the window-manager plug-in and the cloud backend's core plug-in on a test
// engine. Every call that reaches them is recorded as "<channel> <method> <arguments>", the
// arguments in CBOR diagnostic notation.
class FakePlugins {
  public:
    explicit FakePlugins(const desktop::testing::TestEngine& engine);

    std::vector<std::string> calls;
    // The answer to "initializeCore": the apps that the native side holds.
    QCborValue coreApps = QCborArray();
    // The error with which "initializeCore" answers, when set.
    std::optional<desktop::PlatformError> coreFailure;
    // The answer to "initializeApp"; unset, the app asked for, without plug-in constants.
    std::optional<QCborValue> appAnswer;

  private:
    void record(const char* channel, const char* method, const QCborValue& arguments);
};

// An app as the core plug-in answers it.
QCborValue nimboApp(const QString& name, const QCborMap& options);

}  // namespace tavrel::testing
