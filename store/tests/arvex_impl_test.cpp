/*
 * Tests the engine's registry of open boxes: names match without regard to letter case and are
 * lower-cased for the files, overlapping opens of one name share a single open, and a failed open
 * leaves nothing registered. Most tests use the `EngineTest` fixture, whose helpers (`open`,
 * `boxFile`, `lockFile`, `write`, `runUntil`, `dir`) they rely on. They also cover lookups that
 * ask for another value type, unregistering, closing and reopening, `init` while an open is still
 * running, and the global entry object.
 */
#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "support/engine_fixture.h"
#include "support/error_message.h"
#include "support/frame_bytes.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <utility>

namespace arvex {
namespace {

using testing::messageOf;
using testing::runTask;

// Copies the test's byte vector into a `QByteArray` of the same length, so fixture helpers that
// take Qt buffers can write it to a file.
QByteArray bytes(const testing::Bytes& content) {
    return QByteArray(reinterpret_cast<const char*>(content.data()),
                      static_cast<qsizetype>(content.size()));
}

// Adds nothing to the fixture; it exists so the tests below share one fixture name.
class ArvexImplTest : public testing::EngineTest {};

// One open under a mixed-case name must answer every spelling, and the name it reports is the
// lower-cased one.
TEST_F(ArvexImplTest, NamesIgnoreLetterCaseAndFilesUseTheLowerCasedName) {
    const auto box = open("adviceLogs");
    EXPECT_EQ(box->name(), "advicelogs");
    for (const char* name : {"adviceLogs", "ADVICELOGS", "AdviceLogs", "advicelogs"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine->isBoxOpen(name));
        EXPECT_EQ(engine->box(name), box);
        EXPECT_EQ(engine->getBoxWithoutCheckInternal(name), box);
    }
    EXPECT_TRUE(QFile::exists(boxFile("advicelogs")));
    EXPECT_TRUE(QFile::exists(lockFile("advicelogs")));
    // Exactly two files, the box file and its lock file; no second pair under the spelling first
    // passed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// A second open of a box that is already open must return the registered object and not read the
// disk.
TEST_F(ArvexImplTest, OpeningAnOpenBoxGivesItWithoutFileWork) {
    const auto first = open("prefs");
    // Gone from the disk: an open that looked at the files would make a new one.
    ASSERT_TRUE(QFile::remove(boxFile("prefs")));

    // A different spelling still finds the open box; the next check shows that no box file was
    // created again.
    EXPECT_EQ(open("Prefs"), first);
    EXPECT_FALSE(QFile::exists(boxFile("prefs")));
}

// Both opens start before either has finished, so the second finds the name still opening and must
// wait for the first.
TEST_F(ArvexImplTest, OverlappingOpensShareOneOpen) {
    QCoro::Task<std::shared_ptr<Box>> first = engine->openBox("prefs");
    QCoro::Task<std::shared_ptr<Box>> second = engine->openBox("PREFS");
    // The first open has suspended, which is why the name can be looked up below while it is still
    // opening.
    ASSERT_FALSE(first.isReady());

    // Still opening: not there yet.
    EXPECT_FALSE(engine->isBoxOpen("prefs"));
    EXPECT_EQ(messageOf([&] { engine->box("prefs"); }),
              "Box not found. Did you forget to call Arvex.openBox()?");
    EXPECT_EQ(engine->getBoxWithoutCheckInternal("prefs"), nullptr);

    // Finishing the second task first shows that the order of waiting does not matter: both tasks
    // produce one box object.
    const auto secondBox = runTask(std::move(second));
    const auto firstBox = runTask(std::move(first));
    EXPECT_EQ(firstBox, secondBox);
    EXPECT_EQ(engine->box("prefs"), firstBox);
}

// The box file holds one frame whose key cannot be read, so the open fails while loading, after
// the box has taken its lock.
TEST_F(ArvexImplTest, OverlappingOpensOfABrokenBoxFailAlike) {
    // A frame with a good checksum whose key has the unknown type 2.
    write(boxFile("prefs"), bytes(testing::frame(testing::bytesOf({2}))));

    QCoro::Task<std::shared_ptr<Box>> first = engine->openBox("prefs");
    QCoro::Task<std::shared_ptr<Box>> second = engine->openBox("prefs");
    // Each task is run to its end on its own; both report the error of the single shared open.
    const QString firstError = messageOf([&] { runTask(std::move(first)); });
    const QString secondError = messageOf([&] { runTask(std::move(second)); });

    EXPECT_EQ(firstError, "Unsupported key type. Frame might be corrupted.");
    EXPECT_EQ(secondError, firstError);
    // The failed name is dropped from both the open set and the opening set.
    EXPECT_FALSE(engine->isBoxOpen("prefs"));
    EXPECT_EQ(engine->getBoxWithoutCheckInternal("prefs"), nullptr);
    // The half-made box closes in the background and releases its lock file.
    EXPECT_TRUE(runUntil([&] { return !QFile::exists(lockFile("prefs")); }));

    // Neither opening nor open: a new open does its own file work.
    ASSERT_TRUE(QFile::remove(boxFile("prefs")));
    // With the broken file gone, this open creates a fresh empty box and registers it.
    const auto box = open("prefs");
    EXPECT_EQ(engine->box("prefs"), box);
}

// Uses a bare `ArvexImpl` with no directory set, without the fixture.
TEST(ArvexImplWithoutInitTest, OpenFailsAndRegistersNothing) {
    ArvexImpl engine;
    // Without `init` there is no directory, so the open fails before any file is touched.
    EXPECT_EQ(messageOf([&] { runTask(engine.openBox("prefs")); }),
              "You need to initialize Arvex or provide a path to store the box.");
    EXPECT_FALSE(engine.isBoxOpen("prefs"));

    // The name is not left opening: once initialised, the next open does its own work.
    const QTemporaryDir dir;
    // `init` after the failed open lets the same engine open the name normally.
    engine.init(dir.path());
    const auto box = runTask(engine.openBox("prefs"));
    EXPECT_EQ(engine.box("prefs"), box);
}

// The box is opened with `std::int64_t` values, which is reported in the message below as
// `Box<int>`.
TEST_F(ArvexImplTest, LookupForAnotherValueTypeNamesTheOpenType) {
    const auto box = runTask(engine->openBox<std::int64_t>("Prefs"));
    EXPECT_EQ(engine->box<std::int64_t>("prefs"), box);

    // The stored name is the lower-cased one, while the lookups below use other spellings.
    const QString expected = R"(The box "prefs" is already open and of type Box<int>.)";
    EXPECT_EQ(messageOf([&] { engine->box<QString>("PREFS"); }), expected);
    EXPECT_EQ(messageOf([&] { engine->box("prefs"); }), expected);
    // Opening the name again with the default value type fails with the same message and does not
    // hand back the typed box.
    EXPECT_EQ(messageOf([&] { runTask(engine->openBox("prefs")); }), expected);
}

// Unregistering only affects the name given, compared without letter case.
TEST_F(ArvexImplTest, UnregisterForgetsOnlyTheNamedBox) {
    const auto box = open("prefs");
    // Unregistering a name that was never opened changes nothing.
    engine->unregisterBox("other");
    EXPECT_EQ(engine->box("prefs"), box);

    // A different spelling still unregisters the box opened as "prefs".
    engine->unregisterBox("PREFS");
    EXPECT_FALSE(engine->isBoxOpen("prefs"));
}

// Closing a box removes it from the registry, so a later open reads the files again.
TEST_F(ArvexImplTest, ClosedBoxIsNoLongerOpenAndOpensAnew) {
    const auto box = open("prefs");
    runTask(box->put("k", 1));
    runTask(box->close());
    EXPECT_FALSE(engine->isBoxOpen("prefs"));

    const auto reopened = open("prefs");
    // The reopened box is a new object, not the closed one brought back.
    EXPECT_NE(reopened, box);
    // The value written before the close comes back from the file.
    EXPECT_EQ(reopened->get("k"), Value(1));
}

// `init` while an open is still running must not stop that open from finishing.
TEST_F(ArvexImplTest, InitDuringAnOpenLetsThatOpenFinish) {
    QCoro::Task<std::shared_ptr<Box>> opening = engine->openBox("prefs");
    ASSERT_FALSE(opening.isReady());
    // Replaces the manager that the open in progress works with.
    engine->init(dir.path());
    // The open started before `init` still finishes and registers its box.
    const auto box = runTask(std::move(opening));
    EXPECT_EQ(engine->box("prefs"), box);
}

// Each call to `Arvex()` returns the same object.
TEST(ArvexTest, GlobalEntryObjectIsMadeOnce) {
    EXPECT_EQ(&Arvex(), &Arvex());
}

}  // namespace
}  // namespace arvex
