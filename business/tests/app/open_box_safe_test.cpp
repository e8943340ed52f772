/*
 * Tests openBoxSafe, which takes an engine and a box name and yields the box: it looks the box up
 * if it is already open and opens it otherwise. SpyEngine wraps a real ArvexImpl so that the tests
 * can count opens and make them fail. Names that differ only in case reach the same box. A plain
 * ArvexError from the open becomes the lookup's "Box not found" error, unless the box got opened
 * meanwhile. Narrower errors and file-system errors pass on unchanged.
 */
#include "app/startup/open_box_safe.h"

#include "run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>

namespace tavrel {
namespace {

using arvex::testing::runTask;

const QString boxNotFound =
    QStringLiteral("Box not found. Did you forget to call Arvex.openBox()?");

// A subclass of ArvexError, used to show that only ArvexError itself is turned into the lookup's
// error.
class NarrowerError : public arvex::ArvexError {
  public:
    NarrowerError() : ArvexError(QStringLiteral("narrower")) {}
};

// A real engine, seen through calls that the test can count and make fail. An open with a
// failure set first lets the real open run when `openMeanwhile` is set, as another caller
// might, and then fails.
struct SpyEngine {
    explicit SpyEngine(arvex::ArvexImpl& real) : engine(real) {}

    arvex::ArvexImpl& engine;
    std::exception_ptr failure;
    bool openMeanwhile = false;
    int opens = 0;

    bool isBoxOpen(const QString& name) const { return engine.isBoxOpen(name); }
    std::shared_ptr<arvex::Box> box(const QString& name) const { return engine.box(name); }
    QCoro::Task<std::shared_ptr<arvex::Box>> openBox(QString name) {
        ++opens;
        if (failure) {
            if (openMeanwhile) {
                co_await engine.openBox(name);
            }
            // The error is thrown after any real open, so the box is already open while the
            // failure travels up.
            std::rethrow_exception(failure);
        }
        co_return co_await engine.openBox(name);
    }
};

class OpenBoxSafeTest : public ::testing::Test {
  protected:
    // Box files land in the temporary folder and are removed with it.
    void SetUp() override { engine_.init(folder_.path()); }

    QTemporaryDir folder_;
    arvex::ArvexImpl engine_;
    SpyEngine spy_{engine_};
};

TEST_F(OpenBoxSafeTest, OpenBoxIsLookedUpWithoutOpening) {
    const std::shared_ptr<arvex::Box> open = runTask(engine_.openBox(QStringLiteral("prefs")));

    const std::shared_ptr<arvex::Box> box = runTask(openBoxSafe(spy_, QStringLiteral("Prefs")));

    EXPECT_EQ(box, open);
    // The spy's openBox was never called: the box was found open under a name differing only in
    // case.
    EXPECT_EQ(spy_.opens, 0);
}

TEST_F(OpenBoxSafeTest, BoxNotOpenIsOpened) {
    const std::shared_ptr<arvex::Box> box =
        runTask(openBoxSafe(spy_, QStringLiteral("adviceLogs")));

    EXPECT_EQ(spy_.opens, 1);
    EXPECT_EQ(box, engine_.box(QStringLiteral("advicelogs")));
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("advicelogs.arvex"))));
}

TEST_F(OpenBoxSafeTest, ArvexErrorOfTheOpenEndsInTheLookupsError) {
    // Passed directly to openBoxSafe, a real engine that was never given a folder fails its open
    // with an ArvexError.
    arvex::ArvexImpl uninitialised;

    try {
        runTask(openBoxSafe(uninitialised, QStringLiteral("prefs")));
        FAIL() << "the box opened";
    } catch (const arvex::ArvexError& error) {
        EXPECT_EQ(error.message(), boxNotFound);
    }
}

TEST_F(OpenBoxSafeTest, ArvexErrorAfterAnotherCallerOpenedTheBoxGivesThatBox) {
    // The open fails with a plain ArvexError, yet the box is open by then, so that box is returned
    // instead of the error.
    spy_.failure = std::make_exception_ptr(arvex::ArvexError(QStringLiteral("x")));
    spy_.openMeanwhile = true;

    const std::shared_ptr<arvex::Box> box = runTask(openBoxSafe(spy_, QStringLiteral("prefs")));

    EXPECT_EQ(box, engine_.box(QStringLiteral("prefs")));
}

TEST_F(OpenBoxSafeTest, ErrorOfANarrowerClassPassesOn) {
    spy_.failure = std::make_exception_ptr(NarrowerError());

    EXPECT_THROW(runTask(openBoxSafe(spy_, QStringLiteral("prefs"))), NarrowerError);
}

TEST_F(OpenBoxSafeTest, FileSystemErrorPassesOnUnchanged) {
    // The box directory would have to lie inside a file.
    QFile file(folder_.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Re-initialises the engine under a path that passes through a regular file, so opening a box
    // fails outside Arvex. The error thrown directly is recorded first for comparison.
    engine_.init(folder_.filePath(QStringLiteral("file/arvex")));
    std::exception_ptr direct;
    try {
        runTask(engine_.openBox(QStringLiteral("prefs")));
    } catch (...) {
        direct = std::current_exception();
    }
    ASSERT_TRUE(direct);

    try {
        runTask(openBoxSafe(spy_, QStringLiteral("prefs")));
        FAIL() << "the box opened";
    } catch (const std::exception& error) {
        try {
            std::rethrow_exception(direct);
        } catch (const std::exception& expected) {
            EXPECT_EQ(typeid(error), typeid(expected));
            EXPECT_STREQ(error.what(), expected.what());
        }
        // The error is not an ArvexError, so it was never mapped to the box-not-found error.
        EXPECT_EQ(dynamic_cast<const arvex::ArvexError*>(&error), nullptr);
    }
}

}  // namespace
}  // namespace tavrel
