#pragma once

// The iterators over one box's values that stand on a node of its index. A node about to be
// removed hands its frame to each iterator that stands on it, so that none of them reads freed
// memory; the iterator then steps on from the frame's key. Not synchronised; every call comes
// from the engine's event loop.

#include "arvex/values_view.h"
#include "format/frame.h"

namespace arvex {

class ValueIterators {
  public:
    ValueIterators() = default;
    ValueIterators(const ValueIterators&) = delete;
    ValueIterators& operator=(const ValueIterators&) = delete;
    // The iterators may outlive the index: they forget it and end.
    ~ValueIterators();

    void add(ValuesView::Iterator& iterator);
    void remove(ValuesView::Iterator& iterator);
    bool empty() const { return first_ == nullptr; }

    // Called before `node`, which holds `frame`, leaves the index.
    void leaving(const void* node, const FrameRef& frame);

  private:
    ValuesView::Iterator* first_ = nullptr;
};

}  // namespace arvex
