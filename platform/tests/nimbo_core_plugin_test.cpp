/*
 * Tests the plug-in behind the "nimbo/core" method channel on a test engine that has no view.
 * initializeApp answers with the app it now holds: the name and options it was given, plus an
 * empty pluginConstants map. initializeCore answers with every app held so far. Each test
 * registers the plug-in with the engine before it opens the channel.
 */
#include "nimbo_core_plugin.h"
#include "desktop/method_channel.h"
#include "run_task.h"
#include "test_engine.h"

#include <QCborArray>
#include <QCborMap>

#include <gtest/gtest.h>

namespace {

using arvex::testing::runTask;

QCborMap options(const char* apiKey) {
    return QCborMap{{QStringLiteral("apiKey"), QString::fromUtf8(apiKey)},
                    {QStringLiteral("storageBucket"), QStringLiteral("tavrel.example")}};
}

// The expected reply for one app, as initializeApp returns it and as initializeCore lists it.
QCborMap app(const char* name, const char* apiKey) {
    return QCborMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                    {QStringLiteral("options"), options(apiKey)},
                    {QStringLiteral("pluginConstants"), QCborMap()}};
}

// The apps belong to the process, so the whole story runs in one test.
TEST(NimboCorePluginTest, HoldsTheAppsOfTheProcess) {
    const desktop::testing::TestEngine engine;
    NimboCorePluginRegisterWithRegistrar(engine.registrar("NimboCorePlugin"));
    const desktop::MethodChannel core(QStringLiteral("nimbo/core"));
    auto initializeApp = [&](const char* name, const char* apiKey) {
        return runTask(core.invokeMethod(QStringLiteral("initializeApp"),
                                         QCborMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                                                  {QStringLiteral("options"), options(apiKey)}}));
    };

    // No initializeApp has run yet, so the process holds no apps and the list is empty.
    EXPECT_EQ(runTask(core.invokeMethod(QStringLiteral("initializeCore"))),
              QCborValue(QCborArray()));
    EXPECT_EQ(initializeApp("[DEFAULT]", "first"), QCborValue(app("[DEFAULT]", "first")));
    EXPECT_EQ(initializeApp("other", "key"), QCborValue(app("other", "key")));
    // Initializing "[DEFAULT]" again with another key replaces its options and adds no second
    // "[DEFAULT]" entry.
    EXPECT_EQ(initializeApp("[DEFAULT]", "second"), QCborValue(app("[DEFAULT]", "second")));
    // "other" now comes before "[DEFAULT]", so an app that is initialized again moves to the end
    // of the list.
    EXPECT_EQ(runTask(core.invokeMethod(QStringLiteral("initializeCore"))),
              QCborValue(QCborArray{app("other", "key"), app("[DEFAULT]", "second")}));
}

TEST(NimboCorePluginTest, RefusesAnAppWithoutNameOrOptions) {
    const desktop::testing::TestEngine engine;
    NimboCorePluginRegisterWithRegistrar(engine.registrar("NimboCorePlugin"));
    const desktop::MethodChannel core(QStringLiteral("nimbo/core"));

    // Two bad argument maps: the first has no name, and the second has a text where the options
    // map belongs.
    for (const QCborMap& arguments :
         {QCborMap{{QStringLiteral("options"), options("key")}},
          QCborMap{{QStringLiteral("name"), QStringLiteral("[DEFAULT]")},
                   {QStringLiteral("options"), QStringLiteral("none")}}}) {
        try {
            runTask(core.invokeMethod(QStringLiteral("initializeApp"), arguments));
            // This runs only when the call returns instead of throwing; the loop then goes on to
            // the next case.
            ADD_FAILURE() << "the call succeeded";
        } catch (const desktop::PlatformError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("invalid-arguments"));
        }
    }
}

}  // namespace
