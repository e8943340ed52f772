/*
 * Tests the Keystore index of frames by key and its change events. Loading calls insert(frame,
 * false), which keeps each key's last frame, counts the superseded ones in deletedEntries and
 * announces nothing. A plain insert announces each real change. beginTransaction applies a batch
 * at once and queues a KeyTransaction with its added keys and the frames it displaced.
 * commitTransaction and cancelTransaction finish the oldest queued batch. Events reach the fixture
 * through the notifier's subscription, so each check runs the event loop first.
 */
#include "index/keystore.h"
#include "support/named_case.h"
#include "support/printers.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using Events = std::vector<BoxEvent>;

FrameRef frame(Key key, Value value) {
    return std::make_shared<Frame>(std::move(key), std::move(value));
}

FrameRef tombstone(Key key) {
    return std::make_shared<Frame>(Frame::tombstone(std::move(key)));
}

// A frame with `value`, or a tombstone when there is none.
FrameRef frameOrTombstone(Key key, std::optional<int> value) {
    return value ? frame(std::move(key), *value) : tombstone(std::move(key));
}

class KeystoreTest : public ::testing::Test {
  protected:
    // The events delivered so far; lets the event loop run first.
    Events takeEvents() {
        QCoreApplication::processEvents();
        // Empties the list, so each call returns only the events since the call before.
        return std::exchange(events_, {});
    }

    std::optional<Value> valueOf(const Key& key) const {
        const FrameRef current = keystore.get(key);
        return current ? std::optional<Value>(current->value()) : std::nullopt;
    }

    std::vector<Value> values() const {
        const auto view = keystore.getValues();
        return std::vector<Value>(view.begin(), view.end());
    }

    Events events_;
    Keystore keystore{std::make_unique<ChangeNotifier>()};
    // Declared after `keystore`, so the subscription is destroyed first, while the keystore and
    // `events_` still exist.
    const ChangeNotifier::Subscription subscription_ = keystore.changeNotifier().watch(
        [this](const BoxEvent& event) { events_.push_back(event); });
};

// Traced for the first case: a=2 supersedes a=1 and a=3 supersedes a=2, which gives a deleted
// count of 2. The values come out in key order, the integer key 1 before "a", which gives {9, 3}.
// A tombstone counts the frame it removes, and it counts nothing when its key is absent.
TEST(KeystoreLoad, KeepsEachKeysLastFrameAndCountsTheSupersededOnes) {
    struct LoadCase {
        const char* name;
        std::vector<FrameRef> file;
        std::vector<Value> expectedValues;
        std::int64_t expectedDeleted;
    };
    const LoadCase cases[] = {
        {"three frames for a, one for 1",
         {frame("a", 1), frame("a", 2), frame(1, 9), frame("a", 3)},
         {9, 3},
         2},
        {"a tombstone removes its key", {frame("a", 1), frame("b", 2), tombstone("a")}, {2}, 1},
        {"a tombstone of an absent key counts nothing", {tombstone("a"), frame("b", 2)}, {2}, 0},
        {"a key set again after its tombstone",
         {frame("a", 1), tombstone("a"), frame("a", 2)},
         {2},
         1},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded(std::make_unique<ChangeNotifier>());
        Events loadEvents;
        const auto watching = loaded.changeNotifier().watch(
            [&](const BoxEvent& event) { loadEvents.push_back(event); });
        for (const FrameRef& f : c.file) {
            loaded.insert(f, false);
        }
        const auto view = loaded.getValues();
        EXPECT_EQ(std::vector<Value>(view.begin(), view.end()), c.expectedValues);
        EXPECT_EQ(loaded.length(), c.expectedValues.size());
        EXPECT_EQ(loaded.deletedEntries(), c.expectedDeleted);
        // The last frame read must be the current frame of its key, or, when it is a tombstone,
        // leave the key with no frame.
        EXPECT_EQ(loaded.get(c.file.back()->key()),
                  c.file.back()->deleted() ? nullptr : c.file.back());
        QCoreApplication::processEvents();
        // A load announces no change, even after the event loop has run.
        EXPECT_TRUE(loadEvents.empty());
    }
}

// A tombstone of an absent key returns nothing, counts nothing and announces nothing. A tombstone
// of a present key removes the key and announces it with no value.
TEST_F(KeystoreTest, InsertReturnsThePreviousFrameAndAnnouncesRealChanges) {
    const FrameRef present = frame("present", 1);
    EXPECT_EQ(keystore.insert(present), nullptr);
    const FrameRef replacement = frame("present", 2);
    EXPECT_EQ(keystore.insert(replacement), present);
    EXPECT_EQ(keystore.deletedEntries(), 1);

    EXPECT_EQ(keystore.insert(tombstone("absent")), nullptr);
    EXPECT_EQ(keystore.deletedEntries(), 1);

    EXPECT_EQ(keystore.insert(tombstone("present")), replacement);
    EXPECT_EQ(keystore.deletedEntries(), 2);
    EXPECT_EQ(keystore.length(), 0u);
    EXPECT_EQ(takeEvents(),
              (Events{{"present", Value(1)}, {"present", Value(2)}, {"present", std::nullopt}}));
}

// The batch is visible before it is committed. addedKeys lists every key that gets a value, also
// "k", which it replaced. displacedFrames holds only the frames that were present before, here the
// frame of "k" with value 10.
TEST_F(KeystoreTest, BeginTransactionAppliesTheBatchAtOnce) {
    const FrameRef old = frame("k", 10);
    keystore.insert(old, false);
    const FrameRef newer = frame("k", 20);

    ASSERT_TRUE(keystore.beginTransaction({newer, frame("n", 1)}));

    EXPECT_EQ(keystore.get("k"), newer);
    EXPECT_EQ(keystore.deletedEntries(), 1);
    ASSERT_EQ(keystore.openTransactions().size(), 1u);
    const KeyTransaction& transaction = keystore.openTransactions().front();
    EXPECT_EQ(transaction.addedKeys, (std::vector<Key>{"k", "n"}));
    ASSERT_EQ(transaction.displacedFrames.size(), 1u);
    EXPECT_EQ(transaction.displacedFrames.at("k"), old);
    EXPECT_EQ(takeEvents(), (Events{{"k", Value(20)}, {"n", Value(1)}}));
}

// An empty batch, or a batch of tombstones for absent keys, returns false and queues no
// transaction.
TEST_F(KeystoreTest, BatchThatChangesNothingIsNotQueued) {
    keystore.insert(frame("k", 10), false);
    EXPECT_FALSE(keystore.beginTransaction({}));
    EXPECT_FALSE(keystore.beginTransaction({tombstone("x"), tombstone(3)}));
    EXPECT_TRUE(keystore.openTransactions().empty());
    EXPECT_EQ(keystore.deletedEntries(), 0);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(KeystoreTest, CancellingALoneBatchRestoresWhatItReplacedAndRemovesWhatItCreated) {
    const FrameRef old = frame("k", 10);
    keystore.insert(old, false);
    ASSERT_TRUE(keystore.beginTransaction({frame("k", 11), frame("n", 5)}));
    takeEvents();

    keystore.cancelTransaction();

    EXPECT_EQ(keystore.get("k"), old);
    EXPECT_EQ(keystore.get("n"), nullptr);
    EXPECT_EQ(keystore.length(), 1u);
    // The count stays at the 1 that the cancelled batch raised it to.
    EXPECT_EQ(keystore.deletedEntries(), 1);
    EXPECT_TRUE(keystore.openTransactions().empty());
    EXPECT_EQ(takeEvents(), (Events{{"k", Value(10)}, {"n", std::nullopt}}));
}

TEST_F(KeystoreTest, CancellingABatchOfTombstonesBringsTheFramesBack) {
    const FrameRef old = frame("k", 10);
    keystore.insert(old, false);
    ASSERT_TRUE(keystore.beginTransaction({tombstone("k")}));
    // Tombstones add no key, so addedKeys stays empty and only displacedFrames keeps the old
    // frame.
    EXPECT_TRUE(keystore.openTransactions().front().addedKeys.empty());
    EXPECT_EQ(takeEvents(), (Events{{"k", std::nullopt}}));

    keystore.cancelTransaction();

    EXPECT_EQ(keystore.get("k"), old);
    EXPECT_EQ(takeEvents(), (Events{{"k", Value(10)}}));
}

// Committing the older batch leaves "k" at the newer batch's value. The committed frame (20) moves
// into the newer batch's displacedFrames.
TEST_F(KeystoreTest, CommitLeavesTheIndexAndLaterBatchesAlone) {
    keystore.insert(frame("k", 10), false);
    const FrameRef first = frame("k", 20);
    ASSERT_TRUE(keystore.beginTransaction({first}));
    ASSERT_TRUE(keystore.beginTransaction({frame("k", 30)}));
    takeEvents();

    keystore.commitTransaction();
    ASSERT_EQ(keystore.openTransactions().size(), 1u);
    EXPECT_EQ(keystore.openTransactions().front().displacedFrames.at("k"), first);
    EXPECT_EQ(valueOf("k"), Value(30));
    EXPECT_TRUE(takeEvents().empty());

    // The committed frame is what a failure of the later batch falls back to.
    keystore.cancelTransaction();
    EXPECT_EQ(keystore.get("k"), first);
    EXPECT_EQ(takeEvents(), (Events{{"k", Value(20)}}));
}

TEST_F(KeystoreTest, FinishingWithoutAnOpenTransactionIsAUsageError) {
    EXPECT_THROW(keystore.commitTransaction(), std::logic_error);
    EXPECT_THROW(keystore.cancelTransaction(), std::logic_error);
    ASSERT_TRUE(keystore.beginTransaction({frame("k", 1)}));
    keystore.commitTransaction();
    EXPECT_THROW(keystore.cancelTransaction(), std::logic_error);
}

TEST_F(KeystoreTest, ViewsFollowTheIndexInKeyOrder) {
    // The view is taken before any insert, yet it shows all four frames: it follows the index as
    // it changes. Integer keys come first, then text keys.
    const auto frames = keystore.frames();
    keystore.insert(frame("b", 1), false);
    keystore.insert(frame(2, 2), false);
    ASSERT_TRUE(keystore.beginTransaction({frame("a", 3), frame(-1, 4)}));

    EXPECT_EQ(values(), (std::vector<Value>{4, 2, 3, 1}));
    std::vector<Key> keys;
    for (const FrameRef& f : frames) {
        keys.push_back(f->key());
    }
    EXPECT_EQ(keys, (std::vector<Key>{-1, 2, "a", "b"}));
}

// Only supersessions after the reset are counted again.
TEST_F(KeystoreTest, ResetDeletedEntriesStartsTheCountAgain) {
    keystore.insert(frame("k", 1), false);
    keystore.insert(frame("k", 2), false);
    keystore.resetDeletedEntries();
    EXPECT_EQ(keystore.deletedEntries(), 0);
    keystore.insert(frame("k", 3), false);
    EXPECT_EQ(keystore.deletedEntries(), 1);
}

// After close, transactions still apply and cancel, but no event is delivered.
TEST_F(KeystoreTest, AfterCloseTheIndexStaysReadableAndEventsAreDropped) {
    testing::runTask(keystore.close());
    ASSERT_TRUE(keystore.beginTransaction({frame("k", 1)}));
    keystore.cancelTransaction();
    EXPECT_EQ(keystore.get("k"), nullptr);
    ASSERT_TRUE(keystore.beginTransaction({frame("k", 2)}));
    EXPECT_EQ(valueOf("k"), Value(2));
    EXPECT_TRUE(takeEvents().empty());
}

// Two open batches T1 and T2 on key "k"; T1 fails first, then T2 finishes.
struct TwoBatchCase : testing::NamedCase {
    std::optional<int> loaded;  // "k" before both batches, or absent
    std::optional<int> first;   // T1's frame for "k": a value, or a tombstone when absent
    std::optional<int> second;  // T2's frame, likewise
    // Whether T2 is committed or cancelled after T1 has been cancelled.
    bool commitSecond;
    // The value of "k" once both batches are finished, or absent.
    std::optional<int> finalValue;
    // The events that finishing T2 announces; cancelling T1 announces none.
    Events finishEvents;
};

class TwoOpenBatches : public KeystoreTest, public ::testing::WithParamInterface<TwoBatchCase> {};

// Cancelling T1 must leave T2's frame in place and hand T2 the frame from before T1. That way a
// later cancel of T2 restores the state from before both batches. The deleted count must stay the
// same through both finishes.
TEST_P(TwoOpenBatches, CancellingTheOlderKeepsTheNewerVisibleAndHandsItTheOlderState) {
    const TwoBatchCase& c = GetParam();
    const FrameRef loaded = c.loaded ? frame("k", *c.loaded) : nullptr;
    if (loaded) {
        keystore.insert(loaded, false);
    }
    ASSERT_TRUE(keystore.beginTransaction({frameOrTombstone("k", c.first)}));
    ASSERT_TRUE(keystore.beginTransaction({frameOrTombstone("k", c.second)}));
    const std::int64_t deletedBefore = keystore.deletedEntries();
    takeEvents();

    keystore.cancelTransaction();

    const auto secondValue = c.second ? std::optional<Value>(*c.second) : std::nullopt;
    EXPECT_EQ(valueOf("k"), secondValue);
    EXPECT_TRUE(takeEvents().empty());
    ASSERT_EQ(keystore.openTransactions().size(), 1u);
    const auto& displaced = keystore.openTransactions().front().displacedFrames;
    if (loaded) {
        ASSERT_TRUE(displaced.contains("k"));
        EXPECT_EQ(displaced.at("k"), loaded);
    } else {
        EXPECT_FALSE(displaced.contains("k"));
    }

    if (c.commitSecond) {
        keystore.commitTransaction();
    } else {
        keystore.cancelTransaction();
    }

    const auto finalValue = c.finalValue ? std::optional<Value>(*c.finalValue) : std::nullopt;
    EXPECT_EQ(valueOf("k"), finalValue);
    if (!c.commitSecond && loaded) {
        EXPECT_EQ(keystore.get("k"), loaded);
    }
    EXPECT_EQ(takeEvents(), c.finishEvents);
    EXPECT_TRUE(keystore.openTransactions().empty());
    EXPECT_EQ(keystore.deletedEntries(), deletedBefore);
}

// Traced for ReplaceTwiceThenCancel: "k" is 10, T1 sets 20 and T2 sets 30. Cancelling T1 keeps 30
// and gives T2 the frame with 10, so cancelling T2 restores 10 and announces it.
// CreateThenDeleteThenCancel announces nothing, because "k" is absent both before the batches and
// after them.
INSTANTIATE_TEST_SUITE_P(
    Keystore, TwoOpenBatches,
    ::testing::Values(
        TwoBatchCase{"ReplaceTwiceThenCommit", 10, 20, 30, true, 30, {}},
        TwoBatchCase{"ReplaceTwiceThenCancel", 10, 20, 30, false, 10, {{"k", Value(10)}}},
        TwoBatchCase{"CreateThenReplaceThenCommit", std::nullopt, 20, 30, true, 30, {}},
        TwoBatchCase{"CreateThenReplaceThenCancel",
                     std::nullopt,
                     20,
                     30,
                     false,
                     std::nullopt,
                     {{"k", std::nullopt}}},
        TwoBatchCase{
            "ReplaceThenDeleteThenCancel", 10, 20, std::nullopt, false, 10, {{"k", Value(10)}}},
        TwoBatchCase{
            "CreateThenDeleteThenCancel", std::nullopt, 20, std::nullopt, false, std::nullopt, {}},
        TwoBatchCase{"DeleteThenCreateThenCommit", 10, std::nullopt, 30, true, 30, {}},
        TwoBatchCase{
            "DeleteThenCreateThenCancel", 10, std::nullopt, 30, false, 10, {{"k", Value(10)}}}),
    testing::caseName);

}  // namespace
}  // namespace arvex
