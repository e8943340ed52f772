/*
 * Tests how the type registry orders its adapter table and picks an adapter for a value or for a
 * type id. The default adapters, replacement by type id, registration for the dynamic type and the
 * rule that an exact type match beats an earlier base-type match are each checked. Two helpers
 * read the table's ids in order and the id chosen for a value. PlaceholderAdapter fills table
 * entries without being called, and Animal and Dog give a small hierarchy below Object.
 */
#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "registry/builtin_adapters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arvex {
namespace {

// An adapter that only stands in the table; the lookups never call it.
class PlaceholderAdapter final : public TypeAdapter {
  public:
    explicit PlaceholderAdapter(int typeId) : TypeAdapter(typeId) {}
    Value read(BinaryReader&) const override { return nullptr; }
    void write(BinaryWriter&, const Value&) const override {}
};

// Dog derives from Animal, which derives from Object, giving the chain that the exact-versus-base
// lookup test needs.
class Animal : public Object {
  public:
    std::string typeName() const override { return "Animal"; }
};

class Dog final : public Animal {
  public:
    std::string typeName() const override { return "Dog"; }
};

// Keeps table order, so comparing against a whole vector checks both the ids and their order.
std::vector<int> typeIdsOf(const TypeRegistryImpl& registry) {
    std::vector<int> ids;
    for (const ResolvedAdapter& entry : registry.adapterTable()) {
        ids.push_back(entry.typeId);
    }
    return ids;
}

int typeIdFor(const TypeRegistry& registry, const Value& value) {
    const ResolvedAdapter* entry = registry.findAdapterForValue(value);
    // -1 marks "no adapter"; no test registers it as a real id.
    return entry == nullptr ? -1 : entry->typeId;
}

// Must match the printed text exactly, trailing newline included, because the tests compare the
// whole captured stdout against it.
const std::string kDynamicTypeWarning =
    "Registering type adapters for dynamic type is must be avoided, otherwise all the write "
    "requests to Arvex will be handled by given adapter. Please explicitly provide adapter type "
    "on registerAdapter method to avoid this kind of issues. For example if you want to register "
    "MyTypeAdapter for MyType class you can call like this: "
    "registerAdapter<MyType>(MyTypeAdapter())\n";

TEST(DefaultAdapters, AreThreeEntriesIn18_16_17Order) {
    TypeRegistryImpl registry;
    ::testing::internal::CaptureStdout();
    registerDefaultAdapters(registry);
    // Registering the defaults prints nothing, unlike registering for the dynamic type.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(typeIdsOf(registry), (std::vector<int>{18, 16, 17}));
    for (const ResolvedAdapter& entry : registry.adapterTable()) {
        EXPECT_EQ(entry.adapter->typeId(), entry.typeId);
        // findAdapterForTypeId returns a pointer into the table itself, so comparing with &entry
        // checks that it finds this very entry.
        EXPECT_EQ(registry.findAdapterForTypeId(entry.typeId), &entry);
    }
}

TEST(DefaultAdapters, ServeDateTimesAndBigIntegersOnly) {
    TypeRegistryImpl registry;
    registerDefaultAdapters(registry);
    // 18 comes first and serves DateTimeWithoutTZ through its base type, but the exact type wins.
    EXPECT_EQ(typeIdFor(registry, DateTimeWithoutTZ(5)), 16);
    EXPECT_EQ(typeIdFor(registry, DateTime{5, true}), 18);
    EXPECT_EQ(typeIdFor(registry, DateTime{5, false}), 18);
    EXPECT_EQ(typeIdFor(registry, BigInt(-3)), 17);
    // Built-in scalars and null have no adapter entry, so each yields -1.
    for (const Value& builtIn : {Value(1), Value(1.5), Value("s"), Value(nullptr)}) {
        EXPECT_EQ(typeIdFor(registry, builtIn), -1) << builtIn.toString().toStdString();
    }
    // Ids next to and far from the three defaults stay free.
    for (const int freeId : {0, 12, 13, 14, 15, 19, 255}) {
        EXPECT_EQ(registry.findAdapterForTypeId(freeId), nullptr) << freeId;
    }
}

TEST(RegisterAdapter, SameTypeIdReplacesTheEntryInPlace) {
    TypeRegistryImpl registry;
    registerDefaultAdapters(registry);
    const auto replacement = std::make_shared<PlaceholderAdapter>(16);
    // Id 16 is already taken, so this registration keeps the entry's position and table length
    // while swapping its adapter and type.
    registry.registerAdapter<BigInt>(replacement);

    EXPECT_EQ(typeIdsOf(registry), (std::vector<int>{18, 16, 17}));
    const ResolvedAdapter* entry = registry.findAdapterForTypeId(16);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->adapter, replacement);
    // The entry now serves the type it was registered for this time; a date-time without zone
    // falls back to 18 through its base type. Both 16 and 17 serve big integers: 16 is earlier.
    EXPECT_EQ(typeIdFor(registry, DateTimeWithoutTZ(5)), 18);
    EXPECT_EQ(typeIdFor(registry, BigInt(1)), 16);
}

TEST(FindAdapterForValue, ExactTypeAnywhereWinsOverAnEarlierBaseType) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Animal>(std::make_shared<PlaceholderAdapter>(30));
    registry.registerAdapter<Object>(std::make_shared<PlaceholderAdapter>(31));
    // No Dog entry yet: Animal at 30 is the first base-type match, ahead of Object at 31.
    EXPECT_EQ(typeIdFor(registry, ObjectRef(std::make_shared<Dog>())), 30);
    // Appended last, yet as an exact match it wins over both earlier base-type entries.
    registry.registerAdapter<Dog>(std::make_shared<PlaceholderAdapter>(32));
    EXPECT_EQ(typeIdFor(registry, ObjectRef(std::make_shared<Dog>())), 32);
    // An Animal value matches Animal exactly; the Dog entry, a subtype, does not serve it.
    EXPECT_EQ(typeIdFor(registry, ObjectRef(std::make_shared<Animal>())), 30);
}

TEST(RegisterAdapter, DynamicTypeWarnsOnEveryCallAndStillEntersTheAdapter) {
    TypeRegistryImpl registry;
    registry.registerAdapter<DateTime>(std::make_shared<PlaceholderAdapter>(18));
    ::testing::internal::CaptureStdout();
    // Each call prints the warning again, and both adapters are entered under their own ids.
    registry.registerAdapter<Value>(std::make_shared<PlaceholderAdapter>(20));
    registry.registerAdapter<Value>(std::make_shared<PlaceholderAdapter>(21));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), kDynamicTypeWarning + kDynamicTypeWarning);

    // The dynamic-type entries are appended after 18, in the order they were registered.
    EXPECT_EQ(typeIdsOf(registry), (std::vector<int>{18, 20, 21}));
    // Every value matches the dynamic type, so the earliest such entry takes what nothing
    // else serves exactly.
    EXPECT_EQ(typeIdFor(registry, Value(7)), 20);
    // With no exact entry, 18, earliest in the table, serves DateTimeWithoutTZ through its base
    // type DateTime, ahead of 20.
    EXPECT_EQ(typeIdFor(registry, DateTimeWithoutTZ(1)), 18);
    EXPECT_EQ(typeIdFor(registry, DateTime{1, true}), 18);
}

}  // namespace
}  // namespace arvex
