#include "arvex/values_view.h"

#include "index/keystore.h"
#include "index/value_iterators.h"

namespace arvex {

namespace {

using Node = Keystore::FrameList::Node;

const Node* nodeOf(const void* node) {
    return static_cast<const Node*>(node);
}

}  // namespace

ValuesView::Iterator ValuesView::begin() const {
    return Iterator(keystore_, keystore_->sortedFrames().firstNode());
}

// Only an iterator that stands on a node, or on the key of a node that went, is known to the
// index.
ValuesView::Iterator::Iterator(const Keystore* keystore, const void* node)
    : keystore_(node != nullptr ? keystore : nullptr), node_(node) {
    if (keystore_ != nullptr) {
        keystore_->valueIterators().add(*this);
    }
}

ValuesView::Iterator::Iterator(const Iterator& other)
    : keystore_(other.keystore_), node_(other.node_), left_(other.left_) {
    if (keystore_ != nullptr) {
        keystore_->valueIterators().add(*this);
    }
}

ValuesView::Iterator& ValuesView::Iterator::operator=(const Iterator& other) {
    if (this != &other) {
        if (keystore_ != nullptr) {
            keystore_->valueIterators().remove(*this);
        }
        keystore_ = other.keystore_;
        node_ = other.node_;
        left_ = other.left_;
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
    return node_ != nullptr ? nodeOf(node_)->value()->value() : left_->value();
}

ValuesView::Iterator& ValuesView::Iterator::operator++() {
    const void* const next = node_ != nullptr
                                 ? nodeOf(node_)->next()
                                 : keystore_->sortedFrames().firstNodeAfter(left_->key());
    node_ = next;
    left_.reset();
    if (next == nullptr) {
        keystore_->valueIterators().remove(*this);
        keystore_ = nullptr;
    }
    return *this;
}

}  // namespace arvex
