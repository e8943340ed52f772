/*
 * Tests how a test engine hands out plug-in registrars by name and runs their destruction handlers
 * when it is destroyed. Destructions records, for each handler call, the plug-in's name and
 * whether a running engine was still current. Each Plugin is the user data given to the handler,
 * so it must outlive the engine's destruction.
 */
#include "desktop/running_engine.h"
#include "desktop_engine.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the plug-ins' destruction handlers saw, in the order they ran.
struct Destructions {
    struct Plugin {
        Destructions* log;
        std::string name;
    };

    // userData is the Plugin passed at registration; the handler logs that plug-in's name and
    // whether RunningEngine::current() was non-null at that moment.
    static void handler(void* userData) {
        const auto* plugin = static_cast<Plugin*>(userData);
        plugin->log->names.push_back(plugin->name);
        plugin->log->engineFound.push_back(desktop::RunningEngine::current() != nullptr);
    }

    std::vector<std::string> names;
    std::vector<bool> engineFound;
};

TEST(PluginRegistrarTest, OneRegistrarPerPluginName) {
    desktop::testing::TestEngine engine;

    const DesktopPluginRegistrarRef first = engine.registrar("first");
    EXPECT_NE(first, nullptr);
    // A second request for the same name returns the same registrar.
    EXPECT_EQ(engine.registrar("first"), first);
    EXPECT_NE(engine.registrar("second"), first);
}

TEST(PluginRegistrarTest, NoViewWhileNoViewControllerHasTheEngine) {
    desktop::testing::TestEngine engine;

    EXPECT_EQ(DesktopPluginRegistrarGetView(engine.registrar("plugin")), nullptr);
}

// A plug-in may still rely on those registered before it, and on its engine, until its own
// handler has run.
TEST(PluginRegistrarTest, PluginsGoNewestFirstWhileTheirEngineIsStillThere) {
    // log and plugins are declared before engine, so they are still valid whenever engine's
    // handlers run.
    Destructions log;
    std::vector<Destructions::Plugin> plugins{{&log, "a"}, {&log, "b"}, {&log, "c"}, {&log, "d"}};
    desktop::testing::TestEngine engine;
    for (Destructions::Plugin& plugin : plugins) {
        DesktopPluginRegistrarSetDestructionHandler(engine.registrar(plugin.name.c_str()),
                                                    &Destructions::handler, &plugin);
    }
    // A later request for a known name neither adds a registrar nor moves it.
    engine.registrar("b");

    engine.destroy();

    // The plug-ins were registered a, b, c, d and run in reverse order, so the later request for
    // "b" kept its place.
    EXPECT_EQ(log.names, (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_EQ(log.engineFound, (std::vector<bool>{true, true, true, true}));
}

TEST(PluginRegistrarTest, ALaterHandlerReplacesAnEarlierOne) {
    Destructions log;
    Destructions::Plugin replaced{&log, "replaced"};
    Destructions::Plugin kept{&log, "kept"};
    desktop::testing::TestEngine engine;
    const DesktopPluginRegistrarRef registrar = engine.registrar("plugin");
    DesktopPluginRegistrarSetDestructionHandler(registrar, &Destructions::handler, &replaced);
    DesktopPluginRegistrarSetDestructionHandler(registrar, &Destructions::handler, &kept);

    engine.destroy();

    // Only the second handler ran; the first one was dropped when it was replaced.
    EXPECT_EQ(log.names, (std::vector<std::string>{"kept"}));
}

}  // namespace
