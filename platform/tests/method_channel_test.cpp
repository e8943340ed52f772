/*
 * Exercises method channels against a test engine whose dispatcher on "test/plugin" serves "echo"
 * and "refuse". The tests check that CBOR arguments make the round trip unchanged and that answers
 * arrive only through the event loop. They also check that a thrown PlatformError reaches the
 * caller with its parts, and that an unknown channel or method gives MissingPluginError. Raw
 * messenger sends are checked too, as is dropping a call still queued when the engine is
 * destroyed. The last test checks what needs a running engine.
 */
#include "desktop/method_channel.h"
#include "desktop/method_codec.h"
#include "desktop/method_dispatcher.h"
#include "desktop/running_engine.h"
#include "desktop/toolkit.h"
#include "named_case.h"
#include "run_task.h"
#include "test_engine.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using arvex::testing::runTask;

class MethodChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every fixture test starts with "echo" answering its arguments unchanged and "refuse"
        // always failing.
        desktop::MethodDispatcher::install(
            engine_.registrar("TestPlugin"), "test/plugin",
            {{QStringLiteral("echo"), [](const QCborValue& arguments) { return arguments; }},
             {QStringLiteral("refuse"), [](const QCborValue&) -> QCborValue {
                  // The caller must see this code, message and details unchanged, as the error
                  // test below checks.
                  throw desktop::PlatformError(QStringLiteral("denied"), QStringLiteral("No."),
                                               QCborArray{1, QStringLiteral("x")});
              }}});
    }

    desktop::testing::TestEngine engine_;
    desktop::MethodChannel channel_{QStringLiteral("test/plugin")};
};

TEST_F(MethodChannelTest, ResultComesBackAsTheArgumentsWent) {
    // Non-ASCII text, an integer beside a fractional number, and a null: losing any of them in
    // encoding breaks the equality.
    const QCborMap arguments{{QStringLiteral("title"), QStringLiteral("日本語のタイトル")},
                             {QStringLiteral("size"), QCborArray{1280, 720.5}},
                             {QStringLiteral("none"), QCborValue(nullptr)}};

    const QCborValue result = runTask(channel_.invokeMethod(QStringLiteral("echo"), arguments));

    EXPECT_EQ(result, QCborValue(arguments));
}

TEST_F(MethodChannelTest, AnswerArrivesOnlyFromTheEventLoop) {
    QCoro::Task<QCborValue> call = channel_.invokeMethod(QStringLiteral("echo"), 7);

    // The answer waits for the event loop, so the task cannot be ready straight after
    // invokeMethod; runTask then yields the echoed 7.
    EXPECT_FALSE(call.isReady());
    EXPECT_EQ(runTask(std::move(call)), QCborValue(7));
}

TEST_F(MethodChannelTest, ErrorAnswerBecomesPlatformErrorWithCodeMessageAndDetails) {
    try {
        runTask(channel_.invokeMethod(QStringLiteral("refuse")));
        // Only a PlatformError is caught, so any other exception escapes and fails the test too.
        FAIL() << "the call succeeded";
    } catch (const desktop::PlatformError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("denied"));
        EXPECT_EQ(error.message(), QStringLiteral("No."));
        EXPECT_EQ(error.details(), QCborValue(QCborArray{1, QStringLiteral("x")}));
    }
}

// The first value of each case below fills the NamedCase base, which caseName uses for the test
// name; channel and method follow it.
struct UnhandledCall : arvex::testing::NamedCase {
    const char* channel;
    const char* method;
};

// It derives from the fixture, so "test/plugin" is served and the second case meets a known
// channel with an unknown method.
class UnhandledCallTest : public MethodChannelTest,
                          public ::testing::WithParamInterface<UnhandledCall> {};

TEST_P(UnhandledCallTest, FailsWithMissingPluginError) {
    const desktop::MethodChannel channel(QString::fromUtf8(GetParam().channel));
    try {
        runTask(channel.invokeMethod(QString::fromUtf8(GetParam().method)));
        FAIL() << "the call succeeded";
    } catch (const desktop::MissingPluginError& error) {
        // The whole message is compared, so its wording is part of the contract.
        EXPECT_STREQ(error.what(), (std::string("No implementation found for method ") +
                                    GetParam().method + " on channel " + GetParam().channel)
                                       .c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnhandledCallTest,
    ::testing::Values(UnhandledCall{"NobodyListensOnTheChannel", "test/nobody", "echo"},
                      UnhandledCall{"PluginLacksTheMethod", "test/plugin", "unknown"}),
    arvex::testing::caseName);

TEST_F(MethodChannelTest, PluginMessageReachesTheApplicationSide) {
    std::vector<QByteArray> received;
    // This callback on the running engine's messenger stands in for the application side,
    // collecting each message into received through userData.
    DesktopMessengerSetCallback(
        desktop::RunningEngine::current()->messenger(), "test/events",
        [](DesktopMessengerRef messenger, const char*, const uint8_t* message, size_t size,
           DesktopMessageResponseHandle response, void* userData) {
            static_cast<std::vector<QByteArray>*>(userData)->emplace_back(
                reinterpret_cast<const char*>(message), static_cast<qsizetype>(size));
            DesktopMessengerSendResponse(messenger, response, nullptr, 0);
        },
        &received);
    // The explicit length keeps the leading NUL byte, and with 0xff it checks that the bytes pass
    // as bytes rather than as text.
    const QByteArray event("\x00\xffzz", 4);

    DesktopMessengerSend(DesktopPluginRegistrarGetMessenger(engine_.registrar("TestPlugin")),
                         "test/events", reinterpret_cast<const uint8_t*>(event.constData()),
                         static_cast<size_t>(event.size()));
    // Delivery goes through the event loop; one pass must be enough.
    QCoreApplication::processEvents();

    EXPECT_EQ(received, std::vector<QByteArray>{event});
}

TEST_F(MethodChannelTest, CallStillQueuedWhenTheEngineGoesIsDropped) {
    bool answered = false;
    // The call is encoded by hand and sent with a reply callback, bypassing MethodChannel.
    const QByteArray call = desktop::encodeMethodCall({QStringLiteral("echo"), 1});
    DesktopMessengerSendWithReply(
        desktop::RunningEngine::current()->messenger(), "test/plugin",
        reinterpret_cast<const uint8_t*>(call.constData()), static_cast<size_t>(call.size()),
        [](const uint8_t*, size_t, void* userData) { *static_cast<bool*>(userData) = true; },
        &answered);

    // The engine goes while the call is still queued; the event loop pass that follows must not
    // run the reply callback.
    engine_.destroy();
    QCoreApplication::processEvents();

    EXPECT_FALSE(answered);
}

// No fixture, so no engine exists at first. Both calls fail until a TestEngine is made, and even
// then view() still fails.
TEST(ToolkitBindingTest, NeedsARunningEngine) {
    EXPECT_THROW(desktop::ensureInitialized(), std::runtime_error);
    EXPECT_THROW(runTask(desktop::MethodChannel(QStringLiteral("test/plugin"))
                             .invokeMethod(QStringLiteral("echo"))),
                 std::runtime_error);

    const desktop::testing::TestEngine engine;
    EXPECT_NO_THROW(desktop::ensureInitialized());
    EXPECT_THROW(desktop::view(), std::runtime_error);
}

}  // namespace
