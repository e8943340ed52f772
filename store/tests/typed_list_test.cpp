/*
 * Tests typed lists, that is Lists with an ElementType. Elements given by the constructor or by
 * append must come back exactly. The writer must use the general list type id only while a null is
 * held, and the element type's id otherwise. Refused changes must leave the list as it was, and
 * each packed view must throw for any other element type. Building or reading a large list must
 * stay near its packed size, and every kind must survive a store and reopen. The helpers compare
 * lists exactly, give text for trace messages and read the type id the writer puts first.
 */
#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "format/binary_reader_impl.h"
#include "format/binary_writer_impl.h"
#include "format/box_format.h"
#include "support/engine_fixture.h"
#include "support/failing_allocation.h"
#include "support/named_case.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace arvex {
namespace {

using testing::runTask;

// Whether the list holds `expected`, element by element and kind by kind; doubles bit by bit,
// so that -0.0 is not 0.0 and a NaN is itself.
bool holdsExactly(const List& list, const std::vector<Value>& expected) {
    // Sizes are compared first so that the index loop below never reads past the end of either
    // side.
    if (list.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Value element = list[i];
        // Kinds are checked first because Value equality calls an integer and an equal double the
        // same; here 1 against 1.0 fails.
        if (element.runtimeType() != expected[i].runtimeType()) {
            return false;
        }
        // getIf gives a pointer only for a double; comparing bit patterns tells -0.0 from 0.0,
        // which Value equality treats as equal.
        const double* const number = element.getIf<double>();
        // expected[i] is a double too, since the kinds matched above.
        if (number != nullptr ? std::bit_cast<std::uint64_t>(*number) !=
                                    std::bit_cast<std::uint64_t>(expected[i].asDouble())
                              : element != expected[i]) {
            return false;
        }
    }
    return true;
}

// Wraps a copy of the list in a Value to reuse Value's text form for SCOPED_TRACE messages.
std::string textOf(const List& list) {
    return Value(std::make_shared<List>(list)).toString().toStdString();
}

// Serializes the list with a fresh registry and returns its first byte, the type id that the
// writer chose, for comparison with the format constants.
int typeIdOf(const ListRef& list) {
    const TypeRegistryImpl registry;
    BinaryWriterImpl writer(registry);
    writer.write(list);
    return writer.toBytes()[0];
}

TEST(TypedList, ElementsComeBackAsTheValuesTheyWereGiven) {
    // Each case covers its type's edges plus a null: bytes 0 and 255, both int64 ends, -0.0 and
    // NaN, the empty string, and a nested list in the any case.
    const struct {
        ElementType type;
        std::vector<Value> items;
    } cases[] = {
        {ElementType::byte, {0, 255, nullptr, 7}},
        {ElementType::integer,
         {std::numeric_limits<std::int64_t>::min(), nullptr,
          std::numeric_limits<std::int64_t>::max()}},
        {ElementType::floating, {-0.0, nullptr, std::numeric_limits<double>::quiet_NaN()}},
        {ElementType::boolean, {true, nullptr, false}},
        {ElementType::string, {"a", nullptr, ""}},
        {ElementType::any, {1, "x", nullptr, List::make(ElementType::byte, {1})}},
    };
    for (const auto& c : cases) {
        // The same items are built two ways, all at once and by append, and both must give the
        // same list.
        const List made(c.type, c.items);
        List appended(c.type);
        for (const Value& item : c.items) {
            appended.append(item);
        }
        // The cast gives the initializer list one element type, const List*.
        for (const List* list : {&made, static_cast<const List*>(&appended)}) {
            SCOPED_TRACE(textOf(*list));
            EXPECT_EQ(list->elementType(), c.type);
            EXPECT_TRUE(holdsExactly(*list, c.items));
            // Every case holds a nullptr, so holdsNull must be true for each.
            EXPECT_TRUE(list->holdsNull());
            // Collecting items() and comparing it with indexed access checks that iteration yields
            // the same elements in the same order.
            std::vector<Value> items;
            for (const Value& item : list->items()) {
                items.push_back(item);
            }
            EXPECT_TRUE(holdsExactly(*list, items));
        }
    }
}

TEST(TypedList, IsWrittenAsAGeneralListOnlyWhileItHoldsANull) {
    const struct {
        ElementType type;
        Value element;
        Value other;
        int typeId;
    } cases[] = {
        {ElementType::byte, 7, 200, format::kByteList},
        {ElementType::integer, -2, 5, format::kIntegerList},
        {ElementType::floating, 0.5, -1e300, format::kDoubleList},
        {ElementType::boolean, true, false, format::kBooleanList},
        {ElementType::string, "a", "b", format::kStringList},
    };
    for (const auto& c : cases) {
        const Value& e = c.element;
        const Value& o = c.other;
        // Three equal non-null elements, so the list is first written under its element type's id.
        const ListRef list = List::make(c.type, {e, e, e});
        SCOPED_TRACE(textOf(*list));
        EXPECT_EQ(typeIdOf(list), c.typeId);
        // After these three steps the list is e, null, e, null, o, and it must be written as a
        // general list.
        list->set(1, nullptr);
        list->append(nullptr);
        list->append(o);
        EXPECT_TRUE(holdsExactly(*list, {e, nullptr, e, nullptr, o}));
        EXPECT_EQ(typeIdOf(list), format::kList);
        // Replacing one of the two nulls still leaves the null at index 3, so the general id
        // stays.
        list->set(1, o);
        EXPECT_EQ(typeIdOf(list), format::kList);
        // Only once the last null is gone does the typed id return, as the check below shows.
        list->set(3, o);
        EXPECT_TRUE(holdsExactly(*list, {e, o, e, o, o}));
        EXPECT_FALSE(list->holdsNull());
        EXPECT_EQ(typeIdOf(list), c.typeId);
    }
}

// Each change below is refused: a double or a bool is not an integer, and index 2 is past the end
// of a two-element list.
TEST(TypedList, RefusalsLeaveItAsItWas) {
    const ListRef list = List::make(ElementType::integer, {1, 2});
    EXPECT_THROW(list->append(1.5), std::invalid_argument);
    EXPECT_THROW(list->set(0, true), std::invalid_argument);
    EXPECT_THROW(list->set(2, 3), std::out_of_range);
    // A null passes the type check, but an index past the end is still refused with out_of_range.
    EXPECT_THROW(list->set(2, nullptr), std::out_of_range);
    // After all four throws, the contents and the null state are unchanged.
    EXPECT_TRUE(holdsExactly(*list, {1, 2}));
    EXPECT_FALSE(list->holdsNull());
}

TEST(TypedList, EachPackedViewBelongsToItsElementType) {
    const ListRef bytes = List::make(ElementType::byte, {1, 255});
    const ListRef flags = List::make(ElementType::boolean, {true, false});
    const ListRef integers = List::make(ElementType::integer, {-3});
    const ListRef doubles = List::make(ElementType::floating, {0.25});
    const ListRef texts = List::make(ElementType::string, {"t"});
    // The byte and boolean views both hold uint8_t: 255 stays 255, and true packs to 1.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->bytes().begin(), bytes->bytes().end()),
              (std::vector<std::uint8_t>{1, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(flags->booleans().begin(), flags->booleans().end()),
              (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(integers->integers()[0], -3);
    EXPECT_EQ(doubles->doubles()[0], 0.25);
    EXPECT_EQ(texts->values()[0], Value("t"));
    // A view that does not match the list's element type throws bad_variant_access; string
    // elements are reached only through values().
    EXPECT_THROW(bytes->booleans(), std::bad_variant_access);
    EXPECT_THROW(flags->bytes(), std::bad_variant_access);
    EXPECT_THROW(integers->doubles(), std::bad_variant_access);
    EXPECT_THROW(doubles->integers(), std::bad_variant_access);
    EXPECT_THROW(bytes->values(), std::bad_variant_access);
    EXPECT_THROW(texts->bytes(), std::bad_variant_access);
    // Made from packed elements at once, as a load makes them; any flag that is not 0 is true.
    EXPECT_TRUE(holdsExactly(*List::ofBooleans({0, 1, 2, 255}), {false, true, true, true}));
    // A stored flag of 2 reads back as 1, so flags are normalized when packed.
    EXPECT_EQ(List::ofBooleans({2})->booleans()[0], 1);
    EXPECT_TRUE(holdsExactly(*List::ofBytes({0, 9}), {0, 9}));
    EXPECT_TRUE(holdsExactly(*List::ofIntegers({-1}), {-1}));
    EXPECT_TRUE(holdsExactly(*List::ofDoubles({1.0}), {1.0}));
}

// A typed list of a megabyte and what its elements take, built and read.
struct MemoryCase : testing::NamedCase {
    ElementType type;
    std::size_t count;
    // count times elementBytes is one million bytes in every case: 1,000,000 × 1 or 125,000 × 8.
    std::size_t elementBytes;
    // Gives the value to append at each index.
    Value (*element)(std::size_t index);
};

class TypedListMemory : public ::testing::TestWithParam<MemoryCase> {
  protected:
    // Builds the case's list by appending count generated elements.
    ListRef built() const {
        const MemoryCase& c = GetParam();
        const ListRef list = std::make_shared<List>(c.type);
        // Reserving up front means appends never regrow the storage, so the allocation total holds
        // no copies from growth.
        list->reserve(c.count);
        for (std::size_t index = 0; index < c.count; ++index) {
            list->append(c.element(index));
        }
        return list;
    }

    // A quarter more than the packed elements, for what a list and a value hold besides.
    std::size_t mostBytes() const { return GetParam().count * GetParam().elementBytes * 5 / 4; }
};

TEST_P(TypedListMemory, BuildingItTakesItsPackedBytes) {
    // The allocation count starts here, so only building the list is measured; for Bytes the bound
    // is 1,000,000 × 1 × 5 / 4 = 1,250,000 bytes.
    const testing::AllocatedBytes allocated;
    const ListRef list = built();
    EXPECT_EQ(list->size(), GetParam().count);
    EXPECT_LE(allocated.total(), mostBytes());
}

// The list is built and written before the counter starts, so only the reader's allocations are
// measured against mostBytes.
TEST_P(TypedListMemory, ReadingItTakesItsPackedBytes) {
    const TypeRegistryImpl registry;
    BinaryWriterImpl writer(registry);
    const ListRef list = built();
    writer.write(list);

    const testing::AllocatedBytes allocated;
    BinaryReaderImpl reader(writer.toBytes(), registry);
    const Value read = reader.read();
    EXPECT_LE(allocated.total(), mostBytes());
    ASSERT_TRUE(read.holds<ListRef>());
    EXPECT_EQ(read.asList()->elementType(), GetParam().type);
    EXPECT_EQ(read.asList()->size(), GetParam().count);
    // Comparing the last element shows the read reached the whole range, not just its size.
    EXPECT_EQ((*read.asList())[GetParam().count - 1], (*list)[GetParam().count - 1]);
}

// The generators keep each kind in range: index % 256 for bytes, and every third index true for
// booleans.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedListMemory,
    ::testing::Values(MemoryCase{"Bytes", ElementType::byte, 1'000'000, 1,
                                 [](std::size_t index) { return Value(index % 256); }},
                      MemoryCase{"Integers", ElementType::integer, 125'000, 8,
                                 [](std::size_t index) { return Value(index * 7919); }},
                      MemoryCase{
                          "Doubles", ElementType::floating, 125'000, 8,
                          [](std::size_t index) { return Value(static_cast<double>(index) / 3); }},
                      MemoryCase{"Booleans", ElementType::boolean, 1'000'000, 1,
                                 [](std::size_t index) { return Value(index % 3 == 0); }}),
    testing::caseName);

// EngineTest supplies open and reopen for boxes on disk.
class TypedListRoundTrip : public testing::EngineTest {};

TEST_F(TypedListRoundTrip, EveryKindComesBackAfterARestart) {
    constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
    constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
    // 2 to the 53rd, 9,007,199,254,740,992; kExact + 1 has no float64 of its own and reads back as
    // kExact.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    using Limits = std::numeric_limits<double>;
    // Both zeros, the largest and smallest normals of each sign, the smallest subnormal, both
    // infinities and NaN; holdsExactly checks them bit by bit.
    const std::vector<Value> doubleEdges = {0.0,
                                            -0.0,
                                            Limits::max(),
                                            Limits::lowest(),
                                            Limits::min(),
                                            -Limits::min(),
                                            Limits::denorm_min(),
                                            Limits::infinity(),
                                            -Limits::infinity(),
                                            Limits::quiet_NaN()};
    const struct {
        const char* name;
        ElementType type;
        std::vector<Value> items;
        // What comes back: of its own element type, or of a general list while it holds a null.
        ElementType readType;
        // The same as items, except for integers past 2 to the 53rd and the kinds of lists that
        // hold a null.
        std::vector<Value> readItems;
    } cases[] = {
        {"bytes", ElementType::byte, {0, 1, 254, 255}, ElementType::byte, {0, 1, 254, 255}},
        {"no bytes", ElementType::byte, {}, ElementType::byte, {}},
        {"bytes with a null", ElementType::byte, {7, nullptr}, ElementType::any, {7, nullptr}},
        // Through the nearest float64: beyond 2 to the 53rd they round, and the ends of the
        // int64 range come back saturated.
        {"integers at the float64's edges",
         ElementType::integer,
         {0, -1, kExact, -kExact, kExact + 1, kInt64Max, kInt64Min},
         ElementType::integer,
         {0, -1, kExact, -kExact, kExact, kInt64Max, kInt64Min}},
        {"no integers", ElementType::integer, {}, ElementType::integer, {}},
        {"integers with a null",
         ElementType::integer,
         {nullptr, kExact},
         ElementType::any,
         {nullptr, kExact}},
        {"doubles at the float64's edges", ElementType::floating, doubleEdges,
         ElementType::floating, doubleEdges},
        {"no doubles", ElementType::floating, {}, ElementType::floating, {}},
        {"doubles with a null",
         ElementType::floating,
         {-0.0, nullptr},
         ElementType::any,
         {-0.0, nullptr}},
        {"booleans",
         ElementType::boolean,
         {true, false, true},
         ElementType::boolean,
         {true, false, true}},
        {"no booleans", ElementType::boolean, {}, ElementType::boolean, {}},
        {"booleans with a null",
         ElementType::boolean,
         {false, nullptr},
         ElementType::any,
         {false, nullptr}},
        {"texts", ElementType::string, {"a", "", "日本"}, ElementType::string, {"a", "", "日本"}},
        {"texts with a null",
         ElementType::string,
         {"a", nullptr},
         ElementType::any,
         {"a", nullptr}},
    };
    // One entry per case, keyed by the case's name, so the whole set is written in a single
    // putAll.
    std::vector<std::pair<Key, Value>> entries;
    for (const auto& c : cases) {
        entries.emplace_back(QString::fromUtf8(c.name), std::make_shared<List>(c.type, c.items));
    }
    const auto box = open("lists");
    runTask(box->putAll(entries));
    // Reopening makes every list below come from the stored file rather than from memory.
    const auto reopened = reopen(box);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value read = reopened->get(QString::fromUtf8(c.name));
        ASSERT_TRUE(read.holds<ListRef>());
        // Lists that held a null come back as ElementType::any; the rest keep their own type.
        EXPECT_EQ(read.asList()->elementType(), c.readType);
        EXPECT_TRUE(holdsExactly(*read.asList(), c.readItems)) << textOf(*read.asList());
    }
}

}  // namespace
}  // namespace arvex
