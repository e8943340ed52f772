#include "arvex/values_view.h"

#include "index/keystore.h"

namespace arvex {

namespace {

using Node = Keystore::FrameList::Node;

const Node* nodeOf(const void* node) { return static_cast<const Node*>(node); }

}  // namespace

ValuesView::Iterator ValuesView::begin() const {
    return Iterator(keystore_->sortedFrames().firstNode());
}

const Value& ValuesView::Iterator::operator*() const { return nodeOf(node_)->value()->value(); }

ValuesView::Iterator& ValuesView::Iterator::operator++() {
    node_ = nodeOf(node_)->next();
    return *this;
}

}  // namespace arvex
