/*
 * Keeps registered adapters in a table in order of first registration, with a map from type id to
 * table position. Registering an id again replaces its entry and keeps its position. Lookup by
 * value prefers an adapter of the value's exact runtime type, and otherwise takes the first entry
 * whose type accepts the value; lookup by id goes through the map.
 */
#include "arvex/type_registry.h"

#include <iostream>

namespace arvex {

namespace {

constexpr const char* kDynamicTypeWarning =
    "Registering type adapters for dynamic type is must be avoided, otherwise all the write "
    "requests to Arvex will be handled by given adapter. Please explicitly provide adapter type "
    "on registerAdapter method to avoid this kind of issues. For example if you want to register "
    "MyTypeAdapter for MyType class you can call like this: "
    "registerAdapter<MyType>(MyTypeAdapter())";

}  // namespace

void TypeRegistryImpl::registerResolved(RegisteredType type,
                                        std::shared_ptr<const TypeAdapter> adapter) {
    if (type.isDynamic) {
        std::cout << kDynamicTypeWarning << std::endl;
    }
    // Read before the adapter is moved into the entry below, which leaves the local pointer empty.
    const int typeId = adapter->typeId();
    ResolvedAdapter resolved{std::move(adapter), typeId, type};
    // try_emplace records a position only for a new id: registering 18, 16 and 17 gives positions
    // 0, 1 and 2, and registering 16 again overwrites position 1.
    const auto [position, isNew] = positionById_.try_emplace(typeId, adapterTable_.size());
    if (isNew) {
        adapterTable_.push_back(std::move(resolved));
    } else {
        adapterTable_[position->second] = std::move(resolved);
    }
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const Value& value) const {
    const std::type_index runtimeType = value.runtimeType();
    const ResolvedAdapter* throughDerivedType = nullptr;
    for (const ResolvedAdapter& entry : adapterTable_) {
        if (entry.type.type == runtimeType) {
            return &entry;
        }
        if (throughDerivedType == nullptr && entry.type.isInstance(value)) {
            throughDerivedType = &entry;
        }
    }
    return throughDerivedType;
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int typeId) const {
    const auto found = positionById_.find(typeId);
    return found == positionById_.end() ? nullptr : &adapterTable_[found->second];
}

}  // namespace arvex
