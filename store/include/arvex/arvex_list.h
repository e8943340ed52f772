#pragma once

// An object list: a stored list that holds no values of its own but names a box and keys in
// it, standing for the objects the box holds under those keys. Only the reader makes one.
// Its elements must be ArvexObjectMixin objects, and no stored value is one, so its element
// list is empty whenever it can be built at all. The list cannot be changed.
// Not synchronised; every call comes from the event loop.

#include "arvex/key.h"
#include "arvex/value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

namespace arvex {

class ArvexImpl;
class BoxImpl;

// What an object must be to be an element of an object list.
class ArvexObjectMixin : public Object {};

using ArvexObjectRef = std::shared_ptr<const ArvexObjectMixin>;

class ArvexListImpl {
  public:
    // REQUIRES: `engine` outlives the list.
    ArvexListImpl(QString boxName, std::vector<Key> keys, ArvexImpl& engine);

    const QString& boxName() const { return boxName_; }
    const std::vector<Key>& keys() const { return keys_; }

    // The open box named `boxName`, found on first use and kept from then on. Throws
    // ArvexError when no box of that name is open.
    std::shared_ptr<BoxImpl> box() const;
    // The elements, built on first success and kept from then on. Throws what `box` throws,
    // ArvexError for a closed box, and std::bad_cast for a key that the box holds. Empty keys
    // give an empty list without looking for the box.
    const std::vector<ArvexObjectRef>& delegate() const;

    // Each answers from `delegate`, and fails as it fails.
    std::size_t length() const { return delegate().size(); }
    bool isEmpty() const { return delegate().empty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    // Throws std::out_of_range when the list is empty.
    const ArvexObjectRef& first() const;
    // Throws std::out_of_range for an index outside 0 to length - 1.
    const ArvexObjectRef& elementAt(std::size_t index) const;
    const ArvexObjectRef& operator[](std::size_t index) const { return elementAt(index); }
    bool contains(const Value& element) const;
    auto begin() const { return delegate().begin(); }
    auto end() const { return delegate().end(); }
    void forEach(const std::function<void(const ArvexObjectRef&)>& action) const;
    auto reversed() const { return std::views::reverse(delegate()); }
    // The elements from `start` up to `end` (the length when none). Throws std::out_of_range
    // unless 0 <= start <= end <= length.
    std::vector<ArvexObjectRef> sublist(std::size_t start,
                                        std::optional<std::size_t> end = std::nullopt) const;
    // The text forms of the elements with `separator` between them.
    QString join(const QString& separator = {}) const;
    // "[" and the elements' text forms, separated by ", ", then "]".
    QString toString() const;

    // Throw std::logic_error at once: the list cannot be changed.
    void add(ArvexObjectRef element);
    void set(std::size_t index, ArvexObjectRef element);
    // Accepts the current length and changes nothing. A negative length throws
    // std::out_of_range, any other std::logic_error.
    void setLength(std::int64_t newLength);

  private:
    QString boxName_;
    std::vector<Key> keys_;
    ArvexImpl& engine_;
    mutable std::optional<std::vector<ArvexObjectRef>> cachedDelegate_;
    mutable std::shared_ptr<BoxImpl> cachedBox_;
};

}  // namespace arvex
