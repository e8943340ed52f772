#pragma once

// Type adapters store the values that have no built-in type id. The registry finds the adapter
// of a value (by its type) and of a type id read from a box file.

#include "arvex/binary_io.h"
#include "arvex/value.h"

#include <QString>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace arvex {

class TypeAdapter {
  public:
    explicit TypeAdapter(int typeId) : typeId_(typeId) {}
    virtual ~TypeAdapter() = default;

    // The type byte of this adapter's values; 13 to 255 come back from a box file.
    int typeId() const { return typeId_; }

    // Reads the payload that follows the type byte.
    virtual Value read(BinaryReader& reader) const = 0;
    // Appends the payload; the writer has written the type byte.
    virtual void write(BinaryWriter& writer, const Value& value) const = 0;

  private:
    int typeId_;
};

// The value type T an adapter was registered for, and how values are tested against it.
struct RegisteredType {
    std::type_index type;
    bool (*isInstance)(const Value&);
    // T is Value itself: every value is one.
    bool isDynamic;

    template <class T>
    static RegisteredType of() {
        return {typeid(T), [](const Value& value) { return value.isInstanceOf<T>(); },
                std::is_same_v<T, Value>};
    }
};

struct ResolvedAdapter {
    std::shared_ptr<const TypeAdapter> adapter;
    int typeId;
    RegisteredType type;
};

class TypeRegistry {
  public:
    virtual ~TypeRegistry() = default;

    // The entry that serves `value`, or nullptr.
    virtual const ResolvedAdapter* findAdapterForValue(const Value& value) const = 0;
    // The entry registered under `typeId`, or nullptr.
    virtual const ResolvedAdapter* findAdapterForTypeId(int typeId) const = 0;
};

class TypeRegistryImpl : public TypeRegistry {
  public:
    // Enters `adapter` for the values of type T. A type id registered again keeps its place.
    template <class T>
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
        registerResolved(RegisteredType::of<T>(), std::move(adapter));
    }

    const ResolvedAdapter* findAdapterForValue(const Value& value) const override;
    const ResolvedAdapter* findAdapterForTypeId(int typeId) const override;

    // The entries in registration order.
    const std::vector<ResolvedAdapter>& adapterTable() const { return adapterTable_; }

  private:
    void registerResolved(RegisteredType type, std::shared_ptr<const TypeAdapter> adapter);

    std::vector<ResolvedAdapter> adapterTable_;
    std::unordered_map<int, std::size_t> positionById_;
};

}  // namespace arvex
