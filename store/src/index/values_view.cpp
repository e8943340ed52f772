/*
 * Iterates a box's values over the keystore's skip list. An iterator is in one of three states: on
 * a node (node_ set), on the frame of a node that left (left_ set), or at the end (both empty).
 * While it holds a keystore it is registered with that keystore's ValueIterators, so
 * removeFromIndex can move it from node to frame. Copies and assignment register the new object
 * too; reaching the end or destruction unregisters it.
 */
#include "arvex/values_view.h"

#include "arvex/arvex_error.h"
#include "index/keystore.h"
#include "index/value_iterators.h"

namespace arvex {

namespace {

using Node = Keystore::FrameList::Node;

// ValueIterators sees nodes only as untyped pointers; this casts them back to the index's node
// type.
const Node* nodeOf(const void* node) {
    return static_cast<const Node*>(node);
}

// An iterator at the end has no value to show and nowhere to step to.
[[noreturn]] void throwAtTheEnd(bool boxGone) {
    throw ArvexError(boxGone ? QStringLiteral("Box has already been closed.")
                             : QStringLiteral("The iterator is at the end of the box's values."));
}

}  // namespace

ValuesView::Iterator ValuesView::begin() const {
    return Iterator(keystore_, keystore_->sortedFrames().firstNode());
}

// Only an iterator that stands on a node, or on the key of a node that went, is known to the
// index.
ValuesView::Iterator::Iterator(const Keystore* keystore, const void* node)
    : keystore_(node != nullptr ? keystore : nullptr), node_(node) {
    // An iterator that begins at the end, as over an empty box, keeps no keystore and never
    // registers.
    if (keystore_ != nullptr) {
        keystore_->valueIterators().add(*this);
    }
}

ValuesView::Iterator::Iterator(const Iterator& other)
    : keystore_(other.keystore_), node_(other.node_), left_(other.left_), boxGone_(other.boxGone_) {
    if (keystore_ != nullptr) {
        keystore_->valueIterators().add(*this);
    }
}

ValuesView::Iterator& ValuesView::Iterator::operator=(const Iterator& other) {
    if (this != &other) {
        // It unregisters under the old keystore before keystore_ is overwritten, since keystore_
        // decides which list holds it.
        if (keystore_ != nullptr) {
            keystore_->valueIterators().remove(*this);
        }
        keystore_ = other.keystore_;
        node_ = other.node_;
        left_ = other.left_;
        boxGone_ = other.boxGone_;
        if (keystore_ != nullptr) {
            keystore_->valueIterators().add(*this);
        }
    }
    return *this;
}

ValuesView::Iterator::~Iterator() {
    if (keystore_ != nullptr) {
        keystore_->valueIterators().remove(*this);
    }
}

const Value& ValuesView::Iterator::operator*() const {
    if (node_ != nullptr) {
        return nodeOf(node_)->value()->value();
    }
    if (left_ == nullptr) {
        throwAtTheEnd(boxGone_);
    }
    return left_->value();
}

ValuesView::Iterator& ValuesView::Iterator::operator++() {
    if (node_ == nullptr && left_ == nullptr) {
        throwAtTheEnd(boxGone_);
    }
    // After its node left, the step resumes at the first node whose key follows the held frame's
    // key, so a removal neither skips nor repeats a value.
    const void* const next = node_ != nullptr
                                 ? nodeOf(node_)->next()
                                 : keystore_->sortedFrames().firstNodeAfter(left_->key());
    node_ = next;
    left_.reset();
    // Reaching the end unregisters and forgets the keystore, so the destructor does not unlink it
    // a second time.
    if (next == nullptr) {
        keystore_->valueIterators().remove(*this);
        keystore_ = nullptr;
    }
    return *this;
}

}  // namespace arvex
