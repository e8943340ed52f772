/*
 * Keeps the box's index in step with write batches. insert applies one frame. beginTransaction
 * applies a whole batch at once and records which keys it set and which frames it displaced,
 * queuing that record oldest first. Commit just drops the oldest record. Cancel gives each
 * displaced frame back either to the first later transaction that touched its key or to the index,
 * then removes the keys the batch set unless a later transaction still holds them. Every removal
 * from the index first warns the value iterators standing on the node, so none of them reads a
 * freed node.
 */
#include "index/keystore.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <utility>

namespace arvex {

namespace {

// A linear search: true when the transaction set the key with a frame that is not a tombstone.
bool adds(const KeyTransaction& transaction, const Key& key) {
    return std::ranges::find(transaction.addedKeys, key) != transaction.addedKeys.end();
}

}  // namespace

Keystore::Keystore(std::unique_ptr<ChangeNotifier> changeNotifier)
    : changeNotifier_(std::move(changeNotifier)) {}

FrameRef Keystore::insert(FrameRef frame, bool notify) {
    assert(frame != nullptr);
    // A tombstone goes through removeFromIndex so that iterators on the node are warned; both
    // branches yield an optional that is empty when the key had no frame.
    FrameRef previous = frame->deleted()
                            ? removeFromIndex(frame->key()).value_or(nullptr)
                            : sortedFrames_.insert(frame->key(), frame).value_or(nullptr);
    // Any frame that was replaced or removed is superseded in the file, so it counts towards
    // deletedEntries.
    if (previous) {
        ++deletedEntries_;
    }
    // For example, a tombstone of an absent key returns nullptr here and announces nothing.
    if (notify && (!frame->deleted() || previous)) {
        changeNotifier_->notify(*frame);
    }
    return previous;
}

FrameRef Keystore::get(const Key& key) const {
    const auto* node = sortedFrames_.getNode(key);
    return node != nullptr ? node->value() : nullptr;
}

bool Keystore::beginTransaction(const std::vector<FrameRef>& frames) {
    KeyTransaction transaction;
    for (const FrameRef& frame : frames) {
        if (!frame->deleted()) {
            transaction.addedKeys.push_back(frame->key());
        }
        // Uses insert with its default notify, so each frame of the batch is announced as it is
        // applied.
        if (FrameRef displaced = insert(frame)) {
            transaction.displacedFrames[frame->key()] = std::move(displaced);
        }
    }
    // Nothing is queued, so a caller must not follow this with a commit or a cancel.
    if (transaction.addedKeys.empty() && transaction.displacedFrames.empty()) {
        return false;
    }
    openTransactions_.push_back(std::move(transaction));
    return true;
}

void Keystore::commitTransaction() {
    takeOldestTransaction();
}

void Keystore::cancelTransaction() {
    // The cancelled record has been popped, so openTransactions_ now holds only later
    // transactions. Displaced frames go back first, which lets removeAdded skip keys that the
    // batch overrode: a batch that replaced A and created B gets A's old frame restored and B
    // removed.
    const KeyTransaction cancelled = takeOldestTransaction();
    for (const auto& [key, displaced] : cancelled.displacedFrames) {
        restoreDisplaced(key, displaced);
    }
    for (const Key& key : cancelled.addedKeys) {
        removeAdded(key, cancelled.displacedFrames.contains(key));
    }
}

void Keystore::forEachFrameToKeep(const FrameVisitor& visit) const {
    for (const FrameRef& frame : frames()) {
        visit(frame);
    }
    // A displaced frame is in no other transaction and no longer in the index.
    for (const KeyTransaction& transaction : openTransactions_) {
        for (const auto& [key, displaced] : transaction.displacedFrames) {
            visit(displaced);
        }
    }
}

QCoro::Task<> Keystore::close() {
    co_await changeNotifier_->close();
}

KeyTransaction Keystore::takeOldestTransaction() {
    if (openTransactions_.empty()) {
        throw std::logic_error("No open transaction to finish.");
    }
    KeyTransaction oldest = std::move(openTransactions_.front());
    openTransactions_.pop_front();
    return oldest;
}

std::optional<FrameRef> Keystore::removeFromIndex(const Key& key) {
    // Skips the node lookup when no iterator is registered.
    if (!valueIterators_.empty()) {
        if (const FrameList::Node* node = sortedFrames_.getNode(key)) {
            valueIterators_.leaving(node, node->value());
        }
    }
    return sortedFrames_.remove(key);
}

// A later open transaction that touched the key inherits the frame from before the cancelled
// batch, so that its own rollback restores that frame; otherwise the index gets it back.
void Keystore::restoreDisplaced(const Key& key, const FrameRef& displaced) {
    // The search goes in age order, so the oldest later transaction that touched the key inherits
    // it.
    for (KeyTransaction& later : openTransactions_) {
        if (later.displacedFrames.contains(key) || adds(later, key)) {
            later.displacedFrames[key] = displaced;
            return;
        }
    }
    // A restored frame does not change deletedEntries.
    sortedFrames_.insert(key, displaced);
    changeNotifier_->notify(*displaced);
}

// A key the cancelled batch created must not come back through a later transaction's rollback;
// a key it overrode was already restored.
void Keystore::removeAdded(const Key& key, bool isOverride) {
    for (KeyTransaction& later : openTransactions_) {
        if (const auto entry = later.displacedFrames.find(key);
            entry != later.displacedFrames.end()) {
            // For a key the cancelled batch created, the later entry holds the cancelled batch's
            // own frame, so it is dropped. For an override, restoreDisplaced has already put the
            // older frame there.
            if (!isOverride) {
                later.displacedFrames.erase(entry);
            }
            return;
        }
        // A later transaction that set the key keeps its own frame visible.
        if (adds(later, key)) {
            return;
        }
    }
    // No later transaction touched the key, so the cancelled frame is still indexed. It is removed
    // and announced as a deletion with no value.
    if (!isOverride) {
        removeFromIndex(key);
        changeNotifier_->notify(BoxEvent{key, std::nullopt});
    }
}

}  // namespace arvex
