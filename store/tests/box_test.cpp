/*
 * Exercises Box through the EngineTest fixture, which opens boxes on a temporary folder and
 * reopens them to read back what reached the file. The tests cover the index taking a put before
 * its write completes, and rolling back when the write fails under a file size limit. They also
 * cover keys refused before the index takes them, when superseded frames trigger compaction, round
 * trips of every value kind, the closed state and typed boxes. Two helpers read the keystore
 * through internals: its count of superseded entries and the bytes its current frames take, which
 * tests compare with the file size to see whether a compaction ran.
 */
#include "arvex/arvex_error.h"
#include "box/compaction_strategy.h"
#include "support/engine_fixture.h"
#include "support/error_message.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"
#include "support/same_content.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using testing::FileSizeLimit;
using testing::runTask;
using testing::sameContent;

// Passes when the call fails with the closed-box message.
void expectClosedError(const std::function<void()>& call) {
    EXPECT_EQ(testing::messageOf(call), "Box has already been closed.");
}

// Keys run over the half-open range [from, to), all with the same value: (0, 150) gives the 150
// keys 0 to 149.
std::vector<std::pair<Key, Value>> numberedEntries(int from, int to, const char* value) {
    std::vector<std::pair<Key, Value>> entries;
    for (int key = from; key < to; ++key) {
        entries.emplace_back(key, value);
    }
    return entries;
}

class BoxTest : public testing::EngineTest {
  protected:
    // Superseded frames still in the file, as the keystore counts them; a compaction resets the
    // count to zero.
    static std::int64_t deletedEntries(const std::shared_ptr<Box>& box) {
        return internals(box).keystore().deletedEntries();
    }

    // What the box file holds when it holds only the current frames.
    static qint64 liveBytes(const std::shared_ptr<Box>& box) {
        // Sums the current frames' lengths; this equals the file size only when no superseded
        // frame remains.
        qint64 total = 0;
        for (const FrameRef& frame : internals(box).keystore().frames()) {
            total += frame->length().value();
        }
        return total;
    }
};

TEST_F(BoxTest, PutIsVisibleBeforeItsWriteCompletes) {
    const auto box = open("prefs");
    // Not awaited yet: the index must take the value before the write runs.
    QCoro::Task<> writing = box->put("k", 1);

    EXPECT_FALSE(writing.isReady());
    EXPECT_EQ(box->get("k"), Value(1));
    EXPECT_EQ(box->length(), 1u);
    runTask(std::move(writing));

    // Reopened only after the write task ran, so the value must come from the file.
    EXPECT_EQ(reopen(box)->get("k"), Value(1));
}

TEST_F(BoxTest, FailedWriteRollsTheIndexBack) {
    const auto box = open("prefs");
    runTask(box->put("k", "old"));
    const QByteArray before = content(boxFile("prefs"));
    {
        // The limit is the file's present size, so any append fails.
        const FileSizeLimit full(before.size());
        ASSERT_TRUE(full.ok());
        // Both puts are queued one behind the other, and both already show in the index.
        QCoro::Task<> replacing = box->put("k", "new");
        QCoro::Task<> adding = box->put("n", 1);
        EXPECT_EQ(box->get("k"), Value("new"));
        EXPECT_EQ(box->get("n"), Value(1));

        EXPECT_THROW(runTask(std::move(replacing)), std::system_error);
        EXPECT_THROW(runTask(std::move(adding)), std::system_error);
    }
    // The index returns to its state before both puts: the old value of k and no n, with the file
    // byte for byte as before.
    EXPECT_EQ(box->get("k"), Value("old"));
    EXPECT_TRUE(box->get("n").isNull());
    EXPECT_EQ(box->length(), 1u);
    EXPECT_EQ(content(boxFile("prefs")), before);

    // The next write starts where the failed ones did.
    runTask(box->put("n", 2));
    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get("k"), Value("old"));
    EXPECT_EQ(reopened->get("n"), Value(2));
}

TEST_F(BoxTest, BatchThatFailsHalfWrittenIsNotThereAfterARestart) {
    const auto box = open("prefs");
    runTask(box->put("k", 30));
    const QByteArray before = content(boxFile("prefs"));
    {
        // Room for the frame of k, not for the one of y.
        const FileSizeLimit limit(before.size() + 40);
        ASSERT_TRUE(limit.ok());
        const std::vector<std::pair<Key, Value>> batch{{"k", 99}, {"y", QString(500, u'y')}};
        // Though k's frame fit under the limit, the file afterwards equals what it held before the
        // batch.
        EXPECT_THROW(runTask(box->putAll(batch)), std::system_error);
    }
    EXPECT_EQ(box->get("k"), Value(30));
    EXPECT_EQ(content(boxFile("prefs")), before);

    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get("k"), Value(30));
    // After a restart too, neither key of the batch shows.
    EXPECT_TRUE(reopened->get("y").isNull());
}

TEST_F(BoxTest, KeysBeyondTheFileLimitsAreRefusedBeforeTheIndexTakesThem) {
    struct Case {
        const char* description;
        Key key;
    };
    // Integers above 4294967295 or below zero, strings over 255 UTF-8 bytes (128 two-byte
    // characters make 256), and unpaired surrogates.
    const Case refused[] = {
        {"integer 4294967296", Key(std::int64_t{4294967296})},
        {"negative integer", Key(-1)},
        {"256 ASCII bytes", Key(QString(256, u'k'))},
        {"128 two-byte characters", Key(QString(128, QChar(0xE9)))},
        // Stored as U+FFFD, such a key would not be found after a restart.
        {"lone high surrogate", Key(QString(QChar(0xD800)) + u'k')},
        {"lone low surrogate", Key(u'k' + QString(QChar(0xDC00)))},
        {"low surrogate before a high one", Key(QString(QChar(0xDC00)) + QChar(0xD800))},
    };
    const auto box = open("prefs");
    runTask(box->put("kept", 1));
    const QByteArray before = content(boxFile("prefs"));

    for (const Case& entry : refused) {
        SCOPED_TRACE(entry.description);
        QCoro::Task<> putting = box->put(entry.key, 2);
        // Looked up before the task runs: the refused key never entered the index.
        EXPECT_TRUE(box->get(entry.key).isNull());
        EXPECT_THROW(runTask(std::move(putting)), ArvexError);
        EXPECT_TRUE(box->get(entry.key).isNull());
        EXPECT_EQ(box->length(), 1u);
        // Nothing was appended for any refused key.
        EXPECT_EQ(content(boxFile("prefs")), before);
    }

    // The largest keys the file holds.
    runTask(box->put(std::int64_t{4294967295}, "int"));
    runTask(box->put(QString(255, u'k'), "text"));
    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get(std::int64_t{4294967295}), Value("int"));
    EXPECT_EQ(reopened->get(QString(255, u'k')), Value("text"));
}

TEST(CompactionStrategyTest, MoreThanSixtySupersededAndMoreThanFifteenPercent) {
    struct Case {
        std::size_t entries;
        std::int64_t deleted;
        bool compacts;
    };
    // A compaction runs when superseded exceeds 60 and superseded/entries exceeds 0.15. So 61/400
    // is 0.1525 and compacts, while 61/407 is just under 0.15 and does not. With 0 entries, any
    // count over 60 compacts.
    const Case cases[] = {
        {1000, 150, false},  // exactly 0.15
        {1000, 151, true},   {1, 60, false},  {1, 61, true},    {0, 60, false}, {0, 61, true},
        {100000, 60, false}, {400, 61, true}, {407, 61, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultCompactionStrategy(c.entries, c.deleted), c.compacts)
            << c.deleted << " superseded of " << c.entries;
    }
}

TEST_F(BoxTest, RewritingOneKeyCompactsWhenTheSixtyFirstFrameIsSuperseded) {
    const auto box = open("prefs");
    // Sixty-one puts of one key leave 60 superseded frames, which is not yet more than sixty.
    for (int put = 1; put <= 61; ++put) {
        runTask(box->put("app", put));
    }
    const qint64 frameBytes = liveBytes(box);
    EXPECT_EQ(deletedEntries(box), 60);
    // Every frame of this key has the same length here, so the file holds 61 of them.
    EXPECT_EQ(size(boxFile("prefs")), 61 * frameBytes);

    // The 61st superseded frame crosses the threshold, and the file shrinks to the single live
    // frame.
    runTask(box->put("app", 62));
    EXPECT_EQ(deletedEntries(box), 0);
    EXPECT_EQ(size(boxFile("prefs")), frameBytes);

    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get("app"), Value(62));
    EXPECT_EQ(deletedEntries(reopened), 0);
}

TEST_F(BoxTest, ThousandKeysCompactOnlyBeyondFifteenPercentSuperseded) {
    const auto box = open("logs");
    runTask(box->putAll(numberedEntries(0, 1000, "first")));
    // 150 of 1000 keys superseded is exactly 15 percent, not more, so no compaction runs yet.
    runTask(box->putAll(numberedEntries(0, 150, "again")));
    EXPECT_EQ(deletedEntries(box), 150);
    EXPECT_GT(size(boxFile("logs")), liveBytes(box));

    // The 151st superseded frame gives 0.151 and compacts.
    runTask(box->put(150, "again"));
    EXPECT_EQ(deletedEntries(box), 0);
    EXPECT_EQ(size(boxFile("logs")), liveBytes(box));
    EXPECT_EQ(reopen(box)->length(), 1000u);
}

TEST_F(BoxTest, FailedCompactionFailsThePutButKeepsTheValue) {
    const auto box = open("prefs");
    for (int put = 1; put <= 61; ++put) {
        runTask(box->put("app", put));
    }
    // The compaction output cannot be created where a directory stands.
    ASSERT_TRUE(QDir(dir.path()).mkdir("prefs.arvexc"));

    // The put reports the compaction's failure, but the index keeps the new value and the
    // superseded count stays at 61.
    EXPECT_THROW(runTask(box->put("app", 62)), std::system_error);
    EXPECT_EQ(box->get("app"), Value(62));
    EXPECT_EQ(deletedEntries(box), 61);

    // The failed job stays pending, so the next request returns at once and the count resets.
    runTask(box->put("app", 63));
    EXPECT_EQ(deletedEntries(box), 0);
    EXPECT_EQ(reopen(box)->get("app"), Value(63));
}

TEST_F(BoxTest, WriteThatFailsBehindACompactionGetsItsOldValueBackInTheFile) {
    const auto box = open("prefs");
    runTask(box->put("a", "kept"));
    runTask(box->put("b", 1));
    runTask(box->put("b", 2));
    {
        // The rewritten file fits under the limit; the frame appended after it does not.
        const FileSizeLimit limit(size(boxFile("prefs")));
        ASSERT_TRUE(limit.ok());
        // The compaction takes its frames once it runs; the failing put is queued behind it and
        // has already replaced "a" in the index.
        QCoro::Task<> compacting = box->compact();
        QCoro::Task<> failing = box->put("a", QString(500, u'x'));
        runTask(std::move(compacting));
        EXPECT_THROW(runTask(std::move(failing)), std::system_error);
    }
    // The index gets the old value of a back after the failed put, though the compaction had
    // already rewritten the file.
    EXPECT_EQ(box->get("a"), Value("kept"));

    // A second compaction copies the restored frame from where it now lies.
    runTask(box->put("b", 3));
    runTask(box->compact());
    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get("a"), Value("kept"));
    EXPECT_EQ(reopened->get("b"), Value(3));
}

TEST_F(BoxTest, NewKeysAreNeverSupersededAndValuesFollowKeyOrder) {
    const auto box = open("logs");
    const ValuesView values = box->values();
    // Keys of both kinds in mixed order; none repeats, so no frame is superseded.
    const Key keys[] = {"b", 10, "a", 2, "B", std::int64_t{4294967295}, 0};
    for (const Key& key : keys) {
        runTask(box->put(key, key.toValue()));
    }
    EXPECT_EQ(deletedEntries(box), 0);

    // The view made before the puts reads the index as it is now.
    std::vector<Value> seen(values.begin(), values.end());
    // Integer keys come first in ascending order, then strings, with "B" before "a".
    const std::vector<Value> keyOrder = {0, 2, 10, std::int64_t{4294967295}, "B", "a", "b"};
    EXPECT_EQ(seen, keyOrder);
}

TEST_F(BoxTest, PutAllWritesEachKeyOnceWithItsLastValue) {
    const auto box = open("prefs");
    // The key "a" appears twice in the batch; only its last value is kept.
    runTask(box->putAll({{"a", 1}, {"b", 2}, {"a", 3}}));
    EXPECT_EQ(box->length(), 2u);
    EXPECT_EQ(box->get("a"), Value(3));
    // No superseded count, so the first value of a never became a frame; the reopen shows the same
    // for the file.
    EXPECT_EQ(deletedEntries(box), 0);

    const auto reopened = reopen(box);
    EXPECT_EQ(reopened->get("a"), Value(3));
    EXPECT_EQ(deletedEntries(reopened), 0);
}

TEST_F(BoxTest, EmptyBoxHasNoValues) {
    const auto box = open("prefs");
    EXPECT_EQ(box->length(), 0u);
    EXPECT_TRUE(box->values().empty());
    EXPECT_EQ(box->values().begin(), box->values().end());
    EXPECT_TRUE(box->get("missing").isNull());
}

TEST_F(BoxTest, EveryValueKindReadsBackAfterRestart) {
    // The DateTime values below are millisecond counts scaled by this factor.
    const std::int64_t millisecond = 1000;
    const std::vector<std::pair<Key, Value>> entries = {
        {0, nullptr},
        {1, -9007199254740992},
        {2, 2.5},
        {3, true},
        {4, "テキスト and text"},
        {5, List::make(ElementType::byte, {0, 255})},
        {6, List::make(ElementType::integer, {-1, 1})},
        {7, List::make(ElementType::floating, {0.5, -1.25})},
        {8, List::make(ElementType::boolean, {true, false})},
        {9, List::make(ElementType::string, {"x", ""})},
        {10, List::make(ElementType::any, {1, "two", nullptr, Map::make({{"n", 1.5}})})},
        {11, Map::make({{"a", 1}, {2, "b"}, {"list", List::make(ElementType::any, {true})}})},
        {12, DateTime{1'700'000'000'123 * millisecond, true}},
        {13, DateTime{1'700'000'000'123 * millisecond, false}},
        {14, DateTimeWithoutTZ(-86'400'000 * millisecond)},
        {15, BigInt("-123456789012345678901234567890")},
        {"text key", "value"},
    };
    const auto box = open("kinds");
    runTask(box->putAll(entries));

    const auto reopened = reopen(box);
    const ValuesView values = reopened->values();
    // The view yields values in key order, integers 0 to 15 and then the text key, which matches
    // the order of entries, so index i pairs them up.
    const std::vector<Value> readBack(values.begin(), values.end());
    ASSERT_EQ(readBack.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(sameContent(readBack[i], entries[i].second))
            << entries[i].second.toString().toStdString() << " read back as "
            << readBack[i].toString().toStdString();
    }
}

TEST_F(BoxTest, ClosedBoxRefusesEverythingButClose) {
    const auto box = open("prefs");
    runTask(box->put("k", 1));
    // Closing unregisters the box from the engine and leaves no lock file.
    runTask(box->close());
    EXPECT_FALSE(engine->isBoxOpen("prefs"));
    EXPECT_FALSE(QFile::exists(lockFile("prefs")));

    // Synchronous reads throw at the call.
    expectClosedError([&] { box->get("k"); });
    expectClosedError([&] { box->values(); });
    expectClosedError([&] { box->length(); });
    // The asynchronous operations report it through their task.
    QCoro::Task<> put = box->put("k", 2);
    QCoro::Task<> putAll = box->putAll({{"k", 3}});
    QCoro::Task<> compact = box->compact();
    expectClosedError([&] { runTask(std::move(put)); });
    expectClosedError([&] { runTask(std::move(putAll)); });
    expectClosedError([&] { runTask(std::move(compact)); });

    // A second close finishes at once and does not fail.
    QCoro::Task<> again = box->close();
    EXPECT_TRUE(again.isReady());
    runTask(std::move(again));
    // The value written before closing is still in the file.
    EXPECT_EQ(open("prefs")->get("k"), Value(1));
}

TEST_F(BoxTest, BoxOfOneValueTypeRefusesOtherValues) {
    // A box typed to 64-bit integers; its refusal message calls the type Box<int>.
    const auto box = runTask(engine->openBox<std::int64_t>("counts"));
    // Text, a double and the null Value are all refused.
    for (Value other : {Value("text"), Value(2.5), Value()}) {
        SCOPED_TRACE(other.toString().toStdString());
        EXPECT_EQ(testing::messageOf([&] { runTask(box->put("k", other)); }),
                  "Cannot put a value that is not of the box's type Box<int>.");
        // One bad entry refuses the whole batch: the good entry j is not taken either, as the
        // length of 0 below shows.
        EXPECT_EQ(testing::messageOf([&] {
                      runTask(box->putAll({{"j", 1}, {"k", other}}));
                  }),
                  "Cannot put a value that is not of the box's type Box<int>.");
    }
    EXPECT_EQ(box->length(), 0u);
    runTask(box->put("k", 5));
    EXPECT_EQ(box->get("k"), Value(5));
}

}  // namespace
}  // namespace arvex
