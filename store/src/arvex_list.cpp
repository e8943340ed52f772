/*
 * Presents the boxed objects behind a fixed list of keys as a read-only list, resolved lazily
 * against the box named `boxName_`. box() finds the box through the engine on first use and caches
 * it, refusing a box that is not open or is not a BoxImpl. delegate() builds the element vector
 * once from `keys_` and caches it; every reader (first, elementAt, contains, forEach, sublist,
 * join, toString) goes through it, so the first read fixes the contents and later changes to the
 * box are not seen. add, set and any real change of length always throw.
 */
#include "arvex/arvex_list.h"

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "box/box_impl.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace arvex {

ArvexListImpl::ArvexListImpl(QString boxName, std::vector<Key> keys, ArvexImpl& engine)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), engine_(engine) {}

std::shared_ptr<BoxImpl> ArvexListImpl::box() const {
    // Once cached, the box is returned without asking the engine again, even if the box has since
    // been closed.
    if (cachedBox_) {
        return cachedBox_;
    }
    const std::shared_ptr<BoxBaseImpl> found = engine_.getBoxWithoutCheckInternal(boxName_);
    if (!found) {
        throw ArvexError(QStringLiteral("To use this list, you have to open the box \"%1\" first.")
                             .arg(boxName_));
    }
    // A box found under the name but not a BoxImpl gives null here and is refused.
    std::shared_ptr<BoxImpl> box = std::dynamic_pointer_cast<BoxImpl>(found);
    if (!box) {
        throw ArvexError(QStringLiteral("The box \"%1\" is a lazy box. You can only use "
                                        "ArvexLists with normal boxes.")
                             .arg(boxName_));
    }
    cachedBox_ = box;
    return box;
}

const std::vector<ArvexObjectRef>& ArvexListImpl::delegate() const {
    if (cachedDelegate_) {
        return *cachedDelegate_;
    }
    std::vector<ArvexObjectRef> elements;
    for (const Key& key : keys_) {
        // Only the first key asks the engine; after that box() returns the cached pointer.
        // checkOpen still runs for every key.
        const std::shared_ptr<BoxImpl> holder = box();
        holder->checkOpen();
        // A key the keystore no longer holds is skipped, so the list can be shorter than `keys_`:
        // keys {a, b, c} with b deleted give two elements.
        if (!holder->keystore().get(key)) {
            continue;
        }
        const Value value = holder->get(key);
        // Anything that is not an ObjectRef, or an object not derived from ArvexObjectMixin, ends
        // as null and fails the whole build with bad_cast; nothing is cached then, so the next
        // read tries again.
        ArvexObjectRef element =
            value.holds<ObjectRef>()
                ? std::dynamic_pointer_cast<const ArvexObjectMixin>(value.as<ObjectRef>())
                : nullptr;
        if (!element) {
            throw std::bad_cast();
        }
        elements.push_back(std::move(element));
    }
    // emplace returns a reference into the cached optional, which stays valid for the list's life.
    return cachedDelegate_.emplace(std::move(elements));
}

const ArvexObjectRef& ArvexListImpl::first() const {
    if (isEmpty()) {
        throw std::out_of_range("No element");
    }
    return delegate().front();
}

const ArvexObjectRef& ArvexListImpl::elementAt(std::size_t index) const {
    const std::vector<ArvexObjectRef>& elements = delegate();
    if (index >= elements.size()) {
        throw std::out_of_range("Index out of range: " + std::to_string(index));
    }
    return elements[index];
}

// Each element is wrapped in a Value, so equality is Value's operator== and not pointer identity
// on ArvexObjectRef.
bool ArvexListImpl::contains(const Value& element) const {
    return std::ranges::any_of(delegate(), [&element](const ArvexObjectRef& candidate) {
        return Value(ObjectRef(candidate)) == element;
    });
}

void ArvexListImpl::forEach(const std::function<void(const ArvexObjectRef&)>& action) const {
    for (const ArvexObjectRef& element : delegate()) {
        action(element);
    }
}

std::vector<ArvexObjectRef> ArvexListImpl::sublist(std::size_t start,
                                                   std::optional<std::size_t> end) const {
    const std::vector<ArvexObjectRef>& elements = delegate();
    // With no `end`, the slice runs to the end. With 5 elements, start 2 gives elements 2 to 4,
    // start 5 gives an empty vector, and start 4 with end 3 throws.
    const std::size_t stop = end.value_or(elements.size());
    if (start > stop || stop > elements.size()) {
        throw std::out_of_range("Invalid range: " + std::to_string(start) + " to " +
                                std::to_string(stop));
    }
    return {elements.begin() + static_cast<std::ptrdiff_t>(start),
            elements.begin() + static_cast<std::ptrdiff_t>(stop)};
}

QString ArvexListImpl::join(const QString& separator) const {
    QString text;
    bool firstElement = true;
    for (const ArvexObjectRef& element : delegate()) {
        // The separator goes before every element but the first, so one element gives no separator
        // and none give an empty string.
        if (!firstElement) {
            text += separator;
        }
        firstElement = false;
        text += Value(ObjectRef(element)).toString();
    }
    return text;
}

QString ArvexListImpl::toString() const {
    // Two elements render as "[x, y]"; an empty list as "[]".
    return u'[' + join(QStringLiteral(", ")) + u']';
}

void ArvexListImpl::add(ArvexObjectRef) {
    throw std::logic_error("Cannot add to an unmodifiable list");
}

void ArvexListImpl::set(std::size_t, ArvexObjectRef) {
    throw std::logic_error("Cannot modify an unmodifiable list");
}

void ArvexListImpl::setLength(std::int64_t newLength) {
    const auto current = static_cast<std::int64_t>(length());
    // The equality test comes first, so setting the current length succeeds even on this
    // unmodifiable list. Otherwise a negative length gives out_of_range, a shorter one a shrink
    // error, and a longer one an error because no empty slots can be filled.
    if (newLength == current) {
        return;
    }
    if (newLength < 0) {
        throw std::out_of_range("Invalid length: " + std::to_string(newLength));
    }
    if (newLength < current) {
        throw std::logic_error("Cannot shrink an unmodifiable list");
    }
    throw std::logic_error("An object list cannot hold empty elements");
}

}  // namespace arvex
