#pragma once

// The in-memory index of one open box: the current frame of every key in key order, the count
// of superseded frames, and the write batches whose file writes are still outstanding.
// Not synchronised; every call comes from the engine's event loop.

#include "arvex/key.h"
#include "arvex/value.h"
#include "format/frame.h"
#include "index/change_notifier.h"
#include "index/indexable_skip_list.h"
#include "index/value_iterators.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ranges>
#include <unordered_map>
#include <vector>

namespace arvex {

// One write batch whose file write is outstanding.
struct KeyTransaction {
    // Keys of the batch's frames that are not tombstones, in batch order.
    std::vector<Key> addedKeys;
    // The frame that the batch replaced or removed in the index, by key.
    std::unordered_map<Key, FrameRef, KeyHash> displacedFrames;
};

// A frame's key, which the index's nodes read instead of keeping a copy.
struct FrameKey {
    const Key& operator()(const FrameRef& frame) const { return frame->key(); }
};

// The value of a frame, as every view of a box's values shows it.
struct FrameValue {
    const Value& operator()(const FrameRef& frame) const { return frame->value(); }
};

class Keystore {
  public:
    explicit Keystore(std::unique_ptr<ChangeNotifier> changeNotifier);

    // A tombstone removes its key, any other frame sets it. Returns the frame that the key had
    // before, or nullptr; a returned frame counts as a deleted entry. With `notify`, announces
    // the change unless a tombstone removed nothing.
    // REQUIRES: frame is not null.
    FrameRef insert(FrameRef frame, bool notify = true);

    // The key's current frame, or nullptr.
    FrameRef get(const Key& key) const;

    // Applies the batch to the index at once. Returns false, queuing nothing, when the batch
    // changed nothing (empty, or only tombstones of absent keys); then no commit or cancel
    // follows.
    bool beginTransaction(const std::vector<FrameRef>& frames);
    // Finishes the oldest open transaction: its frames are in the file.
    // Throws std::logic_error when no transaction is open.
    void commitTransaction();
    // Rolls back the oldest open transaction, leaving the frames of later open transactions
    // visible. Throws std::logic_error when no transaction is open.
    void cancelTransaction();

    // Live views in key order, read when iterated.
    using FrameList = IndexableSkipList<Key, FrameRef, KeyComparator, FrameKey>;

    const FrameList& sortedFrames() const { return sortedFrames_; }
    auto frames() const { return sortedFrames_.values(); }
    auto getValues() const { return frames() | std::views::transform(FrameValue{}); }

    // Visits what a compaction must keep in the file: the current frames in key order, then
    // the frames that the open transactions would put back if their writes failed.
    void forEachFrameToKeep(const FrameVisitor& visit) const;

    std::size_t length() const { return sortedFrames_.length(); }
    std::int64_t deletedEntries() const { return deletedEntries_; }
    void resetDeletedEntries() { deletedEntries_ = 0; }

    // Completes when the change notifier is closed; the index stays readable.
    QCoro::Task<> close();

    ChangeNotifier& changeNotifier() { return *changeNotifier_; }
    // The iterators over the values that stand on a node of the index.
    ValueIterators& valueIterators() const { return valueIterators_; }
    // Oldest first.
    const std::deque<KeyTransaction>& openTransactions() const { return openTransactions_; }

  private:
    KeyTransaction takeOldestTransaction();
    // Removes the key's node, after handing its frame to the iterators that stand on it.
    std::optional<FrameRef> removeFromIndex(const Key& key);
    void restoreDisplaced(const Key& key, const FrameRef& displaced);
    void removeAdded(const Key& key, bool isOverride);

    std::unique_ptr<ChangeNotifier> changeNotifier_;
    FrameList sortedFrames_;
    std::deque<KeyTransaction> openTransactions_;
    std::int64_t deletedEntries_ = 0;
    mutable ValueIterators valueIterators_;
};

}  // namespace arvex
