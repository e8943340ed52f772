// Start-up against fake plug-ins. Start-up works on the process's engine entry object and
// cloud-backend client; each test starts without open boxes and with a fresh client.

#include "app/startup/main.h"
#include "app/cloud/nimbo_core_client.h"
#include "app/cloud/nimbo_error.h"
#include "app/cloud/nimbo_options.h"
#include "fake_plugins.h"

#include "arvex/arvex.h"
#include "desktop/method_codec.h"
#include "qstring_printer.h"
#include "records/app_boxes.h"
#include "run_task.h"
#include "scoped_home.h"
#include "test_engine.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using Calls = std::vector<std::string>;

QString boxDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/arvex";
}

class MainTest : public ::testing::Test {
  protected:
    // The process's cloud-backend client outlives the test engines: each test starts with a
    // fresh one, as a new process does.
    void SetUp() override { NimboCoreClient::instance() = NimboCoreClient(); }
    // Start-up opens the boxes on the process's engine entry object: the next test starts
    // without them.
    void TearDown() override {
        for (const QString& name : {prefsBoxName, adviceLogsBoxName}) {
            if (arvex::Arvex().isBoxOpen(name)) {
                runTask(arvex::Arvex().box(name)->close());
            }
        }
    }

    desktop::testing::ScopedHome home_;
    desktop::testing::TestEngine engine_;
    testing::FakePlugins plugins_{engine_};
};

TEST_F(MainTest, StepsRunInOrderUpToTheRootView) {
    // The test engine has no view, so the root view cannot start: every step before it ran.
    try {
        runTask(main());
        FAIL() << "the root view started without a view";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The UI engine has no view yet.");
    }

    EXPECT_EQ(plugins_.calls,
              (Calls{"window_manager ensureInitialized undefined",
                     "window_manager setTitle {\"title\": \"Tavrel\"}",
                     "nimbo/core initializeCore undefined",
                     "nimbo/core initializeApp " +
                         QCborValue(QCborMap{{QStringLiteral("name"), QStringLiteral("[DEFAULT]")},
                                             {QStringLiteral("options"), cloudOptions().toCbor()}})
                             .toDiagnosticNotation()
                             .toStdString()}));
    EXPECT_TRUE(arvex::Arvex().isBoxOpen(QStringLiteral("prefs")));
    EXPECT_TRUE(arvex::Arvex().isBoxOpen(QStringLiteral("adviceLogs")));
    EXPECT_TRUE(QDir(boxDirectory()).exists(QStringLiteral("prefs.arvex")));
    EXPECT_TRUE(QDir(boxDirectory()).exists(QStringLiteral("advicelogs.arvex")));
    // The root view was on its way: the locale is fixed and Qt's own texts are Japanese.
    EXPECT_EQ(QLocale(), QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

TEST_F(MainTest, WindowManagerThatNeverAnswersKeepsStartUpWaiting) {
    struct Held {
        DesktopMessengerRef messenger = nullptr;
        DesktopMessageResponseHandle response = nullptr;
        int calls = 0;
    } held;
    DesktopMessengerSetCallback(
        DesktopPluginRegistrarGetMessenger(engine_.registrar("WindowManagerPlugin")),
        "window_manager",
        [](DesktopMessengerRef messenger, const char*, const uint8_t*, size_t,
           DesktopMessageResponseHandle response, void* userData) {
            auto* held = static_cast<Held*>(userData);
            held->messenger = messenger;
            held->response = response;
            ++held->calls;
        },
        &held);

    QCoro::Task<> startUp = main();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.calls > 0; }));
    // Whatever else is queued runs now; start-up must not move on.
    QTest::qWait(200);

    EXPECT_FALSE(startUp.isReady());
    EXPECT_EQ(held.calls, 1);
    EXPECT_TRUE(plugins_.calls.empty());
    EXPECT_FALSE(arvex::Arvex().isBoxOpen(QStringLiteral("prefs")));
    EXPECT_FALSE(QDir(boxDirectory()).exists());

    // An answer at last, an error, lets start-up end.
    ASSERT_NE(held.response, nullptr);
    const QByteArray refusal = desktop::encodeErrorReply(
        desktop::PlatformError(QStringLiteral("late"), QStringLiteral("Too late.")));
    DesktopMessengerSendResponse(held.messenger, held.response,
                                 reinterpret_cast<const uint8_t*>(refusal.constData()),
                                 static_cast<size_t>(refusal.size()));
    EXPECT_THROW(runTask(std::move(startUp)), desktop::PlatformError);
    EXPECT_EQ(held.calls, 1);
}

TEST_F(MainTest, DuplicateAppEndsStartUpBeforeTheStorageEngine) {
    QCborMap otherKey = cloudOptions().toCbor();
    otherKey.insert(QStringLiteral("apiKey"), QStringLiteral("other-key"));
    plugins_.coreApps = QCborArray{testing::nimboApp(QStringLiteral("[DEFAULT]"), otherKey)};
    // The process's engine entry object may have been initialised before: it keeps this folder
    // unless start-up initialises it.
    const QTemporaryDir earlier;
    ASSERT_TRUE(earlier.isValid());
    arvex::Arvex().init(earlier.path());

    EXPECT_THROW(runTask(main()), NimboError);

    EXPECT_EQ(plugins_.calls.size(), 3u);
    EXPECT_FALSE(arvex::Arvex().isBoxOpen(QStringLiteral("prefs")));
    EXPECT_FALSE(QDir(boxDirectory()).exists());
    // The engine was not initialised either.
    const std::shared_ptr<arvex::Box> probe =
        runTask(arvex::Arvex().openBox(QStringLiteral("probe")));
    EXPECT_TRUE(QDir(earlier.path()).exists(QStringLiteral("probe.arvex")));
    runTask(probe->close());
}

}  // namespace
}  // namespace tavrel
