/*
 * Tests the app's list of plug-ins and that registering a list runs each one's install step in
 * list order. A step that throws costs one line on standard error, and the steps after it still
 * run.
 */
#include "app/plugins/application_plugins.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// This lives at namespace scope so the lambdas in the second test can add to it without capturing
// anything.
std::vector<std::string> installed;

TEST(ApplicationPluginsTest, KnownFoldersThenSharingThenUrlLauncher) {
    std::vector<std::string> names;
    for (const ApplicationPlugin& plugin : applicationPlugins()) {
        names.emplace_back(plugin.name);
    }

    EXPECT_EQ(names, (std::vector<std::string>{"known_folders", "share", "url_launcher"}));
}

TEST(ApplicationPluginsTest, FailedInstallationCostsOneLineAndTheNextOneStillRuns) {
    const ApplicationPlugin plugins[] = {
        {"first", [] { installed.emplace_back("first"); }},
        {"broken", [] { throw std::runtime_error("no platform side"); }},
        {"last", [] { installed.emplace_back("last"); }},
    };

    ::testing::internal::CaptureStderr();
    registerApplicationPlugins(plugins);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(installed, (std::vector<std::string>{"first", "last"}));
    // The line gives the plug-in's name and the exception's message, and ends with a newline.
    EXPECT_EQ(printed, "Plug-in broken failed to register: no platform side\n");
}

}  // namespace
}  // namespace tavrel
