#include "arvex/values_view.h"

#include "index/keystore.h"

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

ValuesView::Iterator::Iterator(const Keystore* keystore, const void* node) : keystore_(keystore) {
    moveTo(node);
}

void ValuesView::Iterator::moveTo(const void* node) {
    node_ = node;
    removals_ = keystore_->sortedFrames().removals();
    frame_ = node != nullptr ? nodeOf(node)->value() : nullptr;
}

const void* ValuesView::Iterator::node() const {
    const Keystore::FrameList& list = keystore_->sortedFrames();
    if (removals_ != list.removals()) {
        node_ = list.getNode(frame_->key());
        removals_ = list.removals();
    }
    return node_;
}

const Value& ValuesView::Iterator::operator*() const {
    const void* const standing = node();
    return standing != nullptr ? nodeOf(standing)->value()->value() : frame_->value();
}

ValuesView::Iterator& ValuesView::Iterator::operator++() {
    const void* const standing = node();
    moveTo(standing != nullptr ? nodeOf(standing)->next()
                               : keystore_->sortedFrames().firstNodeAfter(frame_->key()));
    return *this;
}

bool operator==(const ValuesView::Iterator& a, const ValuesView::Iterator& b) {
    if (a.frame_ == nullptr || b.frame_ == nullptr) {
        return a.frame_ == b.frame_;
    }
    return a.keystore_ == b.keystore_ && a.frame_->key() == b.frame_->key();
}

}  // namespace arvex
