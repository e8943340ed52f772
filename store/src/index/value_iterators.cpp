/*
 * Keeps the iterators registered on one index in an intrusive doubly linked list, threaded through
 * each iterator's own previous_ and next_ fields with first_ as its head. add pushes at the front
 * and remove unlinks in constant time. leaving walks the whole list and turns each iterator on the
 * departing node into one holding that node's frame.
 */
#include "index/value_iterators.h"

namespace arvex {

ValueIterators::~ValueIterators() {
    for (ValuesView::Iterator* iterator = first_; iterator != nullptr;) {
        // next is read before the links are cleared, since clearing them would cut the walk.
        ValuesView::Iterator* const next = iterator->next_;
        // Nothing of the index is left to stand on: the iterator is at the end.
        iterator->keystore_ = nullptr;
        iterator->node_ = nullptr;
        iterator->left_.reset();
        // boxGone_ makes dereferencing or stepping report a closed box rather than a plain end.
        iterator->boxGone_ = true;
        iterator->previous_ = nullptr;
        iterator->next_ = nullptr;
        iterator = next;
    }
}

void ValueIterators::add(ValuesView::Iterator& iterator) {
    iterator.previous_ = nullptr;
    iterator.next_ = first_;
    if (first_ != nullptr) {
        first_->previous_ = &iterator;
    }
    first_ = &iterator;
}

void ValueIterators::remove(ValuesView::Iterator& iterator) {
    if (iterator.previous_ != nullptr) {
        iterator.previous_->next_ = iterator.next_;
    } else {
        first_ = iterator.next_;
    }
    if (iterator.next_ != nullptr) {
        iterator.next_->previous_ = iterator.previous_;
    }
    iterator.previous_ = nullptr;
    iterator.next_ = nullptr;
}

void ValueIterators::leaving(const void* node, const FrameRef& frame) {
    for (ValuesView::Iterator* iterator = first_; iterator != nullptr; iterator = iterator->next_) {
        if (iterator->node_ == node) {
            iterator->node_ = nullptr;
            iterator->left_ = frame;
        }
    }
}

}  // namespace arvex
