/*
 * Tests how NimboCoreClient::initializeDefaultApp talks to the core plugin through FakePlugins.
 * The fake records each call as a string in the form that call() builds, and answers with
 * coreApps, appAnswer or coreFailure. Every test gets a fresh engine, fake and client, and SetUp
 * also resets the process's client so that initCloudBackend starts from nothing. The cases cover
 * the order of the two calls, a later call sending nothing, checks on apps already held, errors
 * from the core and malformed answers.
 */
#include "app/cloud/nimbo_core_client.h"
#include "app/cloud/nimbo_error.h"
#include "app/startup/init_cloud_backend.h"
#include "fake_plugins.h"

#include "named_case.h"
#include "run_task.h"
#include "test_engine.h"

#include <QCborArray>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using testing::FakePlugins;
using testing::nimboApp;
using Calls = std::vector<std::string>;

const QString defaultApp = QStringLiteral("[DEFAULT]");

// Builds the expected record "nimbo/core <method> <arguments in CBOR diagnostic notation>". Each
// test compares these strings with plugins_.calls, so every character of the argument encoding
// counts.
std::string call(const char* method, const QCborValue& arguments) {
    return std::string("nimbo/core ") + method + ' ' +
           arguments.toDiagnosticNotation().toStdString();
}

// QCborValue() is the CBOR undefined value, so the expected initializeCore record carries no
// arguments.
std::string initializeCore() {
    return call("initializeCore", QCborValue());
}

// The expected initializeApp record names the app "[DEFAULT]" and sends the app's own cloud
// options as its options.
std::string initializeDefaultApp() {
    return call("initializeApp", QCborMap{{QStringLiteral("name"), defaultApp},
                                          {QStringLiteral("options"), cloudOptions().toCbor()}});
}

// The app's own options, with `role` changed to `value`, or left out when there is none.
QCborMap optionsWith(const QString& role, std::optional<QString> value) {
    QCborMap options = cloudOptions().toCbor();
    // insert overwrites any value already under `role`. remove drops the key entirely, which the
    // NoApiKey and NoBucket cases need.
    if (value) {
        options.insert(role, *value);
    } else {
        options.remove(role);
    }
    return options;
}

class NimboCoreClientTest : public ::testing::Test {
  protected:
    // The process's client outlives the test engines: each test starts with a fresh one, as a
    // new process does.
    void SetUp() override { NimboCoreClient::instance() = NimboCoreClient(); }

    desktop::testing::TestEngine engine_;
    // plugins_ is built from engine_, so engine_ must be declared before it: members are
    // constructed in declaration order.
    FakePlugins plugins_{engine_};
    // A client of each test's own, so whatever one test's client remembers never reaches another
    // test.
    NimboCoreClient client_;
};

TEST_F(NimboCoreClientTest, FreshClientInitialisesTheCoreThenTheDefaultApp) {
    const NimboApp app = runTask(client_.initializeDefaultApp(cloudOptions()));

    // The order counts: the core is initialised before the default app is made.
    EXPECT_EQ(plugins_.calls, (Calls{initializeCore(), initializeDefaultApp()}));
    EXPECT_EQ(app.name, defaultApp);
    EXPECT_EQ(app.options, cloudOptions().toCbor());
}

TEST_F(NimboCoreClientTest, LaterCallSendsNothing) {
    runTask(client_.initializeDefaultApp(cloudOptions()));

    const NimboApp app = runTask(client_.initializeDefaultApp(cloudOptions()));

    // The second call finds the app already made, so the record still holds only the first two
    // calls.
    EXPECT_EQ(plugins_.calls, (Calls{initializeCore(), initializeDefaultApp()}));
    EXPECT_EQ(app.name, defaultApp);
}

TEST_F(NimboCoreClientTest, ClientOfTheProcessInitialisesTheCoreOnce) {
    runTask(initCloudBackend());
    runTask(initCloudBackend());

    // Two startups still give only one pair of calls, because the process's client keeps what it
    // learned between calls and SetUp cleared it beforehand.
    EXPECT_EQ(plugins_.calls, (Calls{initializeCore(), initializeDefaultApp()}));
}

// `apps` is what the fake answers initializeCore with, in that order. `accepted` says whether the
// default app should be returned rather than a duplicate-app NimboError.
struct HeldApps : arvex::testing::NamedCase {
    std::vector<QCborValue> apps;
    bool accepted;
};

class HeldAppsTest : public NimboCoreClientTest, public ::testing::WithParamInterface<HeldApps> {};

TEST_P(HeldAppsTest, DefaultAppNeedsTheSameApiKeyAndStorageBucket) {
    QCborArray apps;
    for (const QCborValue& app : GetParam().apps) {
        apps.append(app);
    }
    plugins_.coreApps = apps;

    if (GetParam().accepted) {
        const NimboApp app = runTask(client_.initializeDefaultApp(cloudOptions()));
        EXPECT_EQ(app.name, defaultApp);
        // On acceptance the options come from the last held app, not from the options passed in.
        // In SameKeyAndBucketOtherAppId the held appId "elsewhere" comes back.
        EXPECT_EQ(app.options, GetParam().apps.back().toMap().value(QStringLiteral("options")));
    } else {
        try {
            runTask(client_.initializeDefaultApp(cloudOptions()));
            FAIL() << "the app was accepted";
        } catch (const NimboError& error) {
            EXPECT_EQ(error.plugin(), QStringLiteral("core"));
            EXPECT_EQ(error.code(), QStringLiteral("duplicate-app"));
            EXPECT_EQ(error.message(),
                      QStringLiteral("A Nimbo App named \"[DEFAULT]\" already exists"));
        }
    }
    // In both outcomes only initializeCore is sent: a held default app is never made again.
    EXPECT_EQ(plugins_.calls, Calls{initializeCore()});
}

const QString apiKey = QStringLiteral("apiKey");
const QString bucket = QStringLiteral("storageBucket");

// A different appId is accepted, while a different or missing apiKey or storageBucket is rejected.
// When two apps share the name, the later one decides.
INSTANTIATE_TEST_SUITE_P(
    Apps, HeldAppsTest,
    ::testing::Values(
        HeldApps{"SameKeyAndBucketOtherAppId",
                 {nimboApp(defaultApp, optionsWith(QStringLiteral("appId"), "elsewhere"))},
                 true},
        HeldApps{"OtherApiKey", {nimboApp(defaultApp, optionsWith(apiKey, "other-key"))}, false},
        HeldApps{"SameApiKeyOtherBucket",
                 {nimboApp(defaultApp, optionsWith(bucket, "other-bucket"))},
                 false},
        HeldApps{"NoApiKey", {nimboApp(defaultApp, optionsWith(apiKey, std::nullopt))}, false},
        HeldApps{"NoBucket", {nimboApp(defaultApp, optionsWith(bucket, std::nullopt))}, false},
        HeldApps{"LaterAppOfTheNameReplacesAnEarlierOne",
                 {nimboApp(defaultApp, optionsWith(apiKey, "other-key")),
                  nimboApp(defaultApp, cloudOptions().toCbor())},
                 true},
        HeldApps{"EarlierAppOfTheNameIsReplaced",
                 {nimboApp(defaultApp, cloudOptions().toCbor()),
                  nimboApp(defaultApp, optionsWith(apiKey, "other-key"))},
                 false}),
    arvex::testing::caseName);

TEST_F(NimboCoreClientTest, OtherAppsHeldLeaveTheDefaultAppToMake) {
    // An app of another name is ignored even with another key, so initializeApp is still sent.
    plugins_.coreApps =
        QCborArray{nimboApp(QStringLiteral("other"), optionsWith(apiKey, "other-key"))};

    const NimboApp app = runTask(client_.initializeDefaultApp(cloudOptions()));

    EXPECT_EQ(app.options, cloudOptions().toCbor());
    EXPECT_EQ(plugins_.calls, (Calls{initializeCore(), initializeDefaultApp()}));
}

TEST_F(NimboCoreClientTest, MadeAppOfAnotherKeyIsADuplicate) {
    // appAnswer is the fake's answer to initializeApp. A made app with a different apiKey is also
    // treated as a duplicate.
    plugins_.appAnswer = nimboApp(defaultApp, optionsWith(apiKey, "other-key"));

    EXPECT_THROW(runTask(client_.initializeDefaultApp(cloudOptions())), NimboError);
}

TEST_F(NimboCoreClientTest, NoDefaultAppEvenAfterMakingItIsANullValue) {
    // The answer names another app, so no default app turns up. The test expects
    // std::bad_optional_access to escape.
    plugins_.appAnswer = nimboApp(QStringLiteral("other"), cloudOptions().toCbor());

    EXPECT_THROW(runTask(client_.initializeDefaultApp(cloudOptions())), std::bad_optional_access);
}

TEST_F(NimboCoreClientTest, CoreErrorPassesOnAndTheCoreIsAskedAgainLater) {
    // initializeCore now fails, and this PlatformError reaches the caller unwrapped, keeping its
    // code and message.
    plugins_.coreFailure =
        desktop::PlatformError(QStringLiteral("unavailable"), QStringLiteral("No core here."));
    try {
        runTask(client_.initializeDefaultApp(cloudOptions()));
        FAIL() << "the core answered";
    } catch (const desktop::PlatformError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("unavailable"));
        EXPECT_EQ(error.message(), QStringLiteral("No core here."));
    }
    // The failed initialisation is not remembered: the next call sends initializeCore again, which
    // is why the core appears twice below.
    plugins_.coreFailure.reset();

    runTask(client_.initializeDefaultApp(cloudOptions()));

    EXPECT_EQ(plugins_.calls, (Calls{initializeCore(), initializeCore(), initializeDefaultApp()}));
}

TEST_F(NimboCoreClientTest, EmptyAnswersEndTheCall) {
    // A new client each round, so the second round does not depend on the first. A null core
    // answer and a null initializeApp answer after an empty core list both end in
    // malformed-answer.
    for (const bool coreAnswersEmpty : {true, false}) {
        NimboCoreClient client;
        plugins_.coreApps = coreAnswersEmpty ? QCborValue(nullptr) : QCborValue(QCborArray());
        plugins_.appAnswer = QCborValue(nullptr);
        try {
            runTask(client.initializeDefaultApp(cloudOptions()));
            ADD_FAILURE() << "the call succeeded";
        } catch (const desktop::PlatformError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("malformed-answer"));
        }
    }
}

}  // namespace
}  // namespace tavrel
