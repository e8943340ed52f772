/*
 * Tests `BinaryReaderImpl`, which reads values, keys and frames from a byte buffer and leaves type
 * ids it has no built-in kind for to a `TypeRegistryImpl`. The cases cover little-endian
 * primitives, integers stored as doubles, typed lists, maps with repeated or similar keys, and
 * maps read one after another. They also cover UTF-8 checks, counts that run past the readable
 * bytes, key kinds, adapters, and frame reading, where the readable window ends at each frame's
 * checksum and opens again for the next frame.
 */
#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "arvex/type_registry.h"
#include "format/binary_reader_impl.h"
#include "support/frame_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using testing::Bytes;
using testing::operator+;
using testing::bytesOf;
using testing::float64;
using testing::frame;
using testing::stringKey;
using testing::u32;
using testing::utf8Bytes;
using testing::withChecksum;

// Runs `body` and returns the message of the exception of type E it throws.
template <class E, class Body>
std::string messageOf(Body body) {
    // Only exceptions of type `E` are caught; any other type propagates and fails the test.
    try {
        body();
    } catch (const E& error) {
        return error.what();
    }
    // If nothing is thrown, a non-fatal failure is recorded and an empty string is returned, so
    // the caller's comparison fails too.
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

// Each test gets its own registry, so adapters registered in one test do not reach another.
class BinaryReaderTest : public ::testing::Test {
  protected:
    // Reads one whole value and returns it.
    Value readValue(const Bytes& bytes) {
        BinaryReaderImpl reader(bytes, registry);
        Value value = reader.read();
        // Every byte must be used; bytes left over mean the value was read too short.
        EXPECT_EQ(reader.availableBytes(), 0) << "bytes left after the value";
        return value;
    }

    // Passed by reference to every reader in this fixture, and changed by registering adapters.
    TypeRegistryImpl registry;
};

// Reads a byte, a 32-bit word, two booleans and a double in sequence, and checks the offset and
// bytes left.
TEST_F(BinaryReaderTest, PrimitivesReadLittleEndianAndAdvance) {
    const Bytes bytes = bytesOf({0xFF, 0x01, 0x02, 0x03, 0x84, 0x02, 0x00}) + float64(-0.5);
    BinaryReaderImpl reader(bytes, registry);
    EXPECT_EQ(reader.readByte(), 255);
    // Little-endian: the bytes 0x01 0x02 0x03 0x84 read as 0x84030201, and the high bit of 0x84
    // shows the word is unsigned.
    EXPECT_EQ(reader.readUint32(), 0x84030201u);
    // A byte of 2 reads as true, so true is not only the byte 1.
    EXPECT_TRUE(reader.readBool());
    EXPECT_FALSE(reader.readBool());
    // 1 + 4 + 1 + 1 = 7 bytes read so far, leaving the 8 bytes of the double.
    EXPECT_EQ(reader.offset(), 7);
    EXPECT_EQ(reader.availableBytes(), 8);
    EXPECT_EQ(reader.readDouble(), -0.5);
    EXPECT_EQ(reader.availableBytes(), 0);
    EXPECT_EQ(messageOf<std::range_error>([&] { reader.readByte(); }),
              "Not enough bytes available.");
}

// Type 1 stores an integer as a double: the fraction is dropped towards zero, and values beyond
// the `int64_t` range become the nearest limit.
TEST_F(BinaryReaderTest, IntegersAreCutTowardsZeroAndSaturateBeyondInt64) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        double stored;
        std::int64_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {9007199254740992.0, 9007199254740992},
        {-9223372036854775808.0, kMin},
        {9223372036854775808.0, kMax},
        {1e300, kMax},
        {-1e300, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Whatever the stored double is, the value must come out holding `std::int64_t`.
        const Value value = readValue(bytesOf({1}) + float64(c.stored));
        ASSERT_TRUE(value.holds<std::int64_t>());
        EXPECT_EQ(value.asInt(), c.expected);
    }
}

// NaN and infinities have no integer value, so they fail with `std::domain_error`, both as a
// single integer and inside an integer list.
TEST_F(BinaryReaderTest, NonFiniteIntegersFail) {
    const double kInfinity = std::numeric_limits<double>::infinity();
    for (const double stored : {std::nan(""), kInfinity, -kInfinity}) {
        SCOPED_TRACE(stored);
        EXPECT_THROW(readValue(bytesOf({1}) + float64(stored)), std::domain_error);
        // The first element, 1, is valid; the second is not, so the list fails after one element
        // has been read.
        EXPECT_THROW(readValue(bytesOf({6}) + u32(2) + float64(1) + float64(stored)),
                     std::domain_error);
    }
}

// Each scalar type id produces its own kind; a double of 2.0 stays a double and does not become an
// integer.
TEST_F(BinaryReaderTest, ScalarsKeepTheirKind) {
    EXPECT_TRUE(readValue(bytesOf({0})).isNull());
    const Value integralDouble = readValue(bytesOf({2}) + float64(2.0));
    ASSERT_TRUE(integralDouble.holds<double>());
    EXPECT_EQ(integralDouble.asDouble(), 2.0);
    // The boolean byte 7 reads as true.
    EXPECT_EQ(readValue(bytesOf({3, 7})), Value(true));
    EXPECT_EQ(readValue(bytesOf({4}) + u32(3) + utf8Bytes("\xE6\x97\xA5")),
              Value(QStringLiteral("\u65e5")));
    // A string of length 0 reads as an empty `QString`.
    EXPECT_EQ(readValue(bytesOf({4}) + u32(0)), Value(QString()));
}

// Each list type id sets the list's element type, and the elements are read in that type's
// encoding.
TEST_F(BinaryReaderTest, ListsKeepTheElementTypeOfTheirTypeId) {
    const struct {
        const char* name;
        Bytes bytes;
        ElementType elementType;
        std::vector<Value> items;
    } cases[] = {
        {"bytes", bytesOf({5}) + u32(3) + bytesOf({0, 7, 255}), ElementType::byte, {0, 7, 255}},
        {"integers",
         bytesOf({6}) + u32(2) + float64(-1) + float64(2.5),
         ElementType::integer,
         {-1, 2}},
        {"doubles",
         bytesOf({7}) + u32(2) + float64(1) + float64(0.25),
         ElementType::floating,
         {1.0, 0.25}},
        {"booleans",
         bytesOf({8}) + u32(3) + bytesOf({1, 0, 2}),
         ElementType::boolean,
         {true, false, true}},
        {"strings",
         bytesOf({9}) + u32(2) + u32(1) + utf8Bytes("a") + u32(0),
         ElementType::string,
         {"a", ""}},
        {"general list of integers",
         bytesOf({10}) + u32(2) + bytesOf({1}) + float64(1) + bytesOf({1}) + float64(2),
         ElementType::any,
         {1, 2}},
        {"general list of mixed values",
         bytesOf({10}) + u32(3) + bytesOf({0, 3, 1, 4}) + u32(1) + utf8Bytes("x"),
         ElementType::any,
         {nullptr, true, "x"}},
        {"empty integer list", bytesOf({6}) + u32(0), ElementType::integer, {}},
    };
    // Each case checks the element type, the size, and each element in order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = readValue(c.bytes);
        // Every list kind reads into the same `ListRef` type; only the element type tells them
        // apart.
        ASSERT_TRUE(value.holds<ListRef>());
        const List& list = *value.asList();
        EXPECT_EQ(list.elementType(), c.elementType);
        ASSERT_EQ(list.size(), c.items.size());
        EXPECT_TRUE(std::ranges::equal(list.items(), c.items));
    }
}

// The map's integer key goes through the full value reader, so it is an `int` value and not a
// `Key`.
TEST_F(BinaryReaderTest, MapsReadTheStoredEncoding) {
    // 1 -> "a": the integer key is a value with its own type byte, not a box key.
    const Value value =
        readValue(bytesOf({0x0B, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0xF0, 0x3F, 0x04, 0x01, 0x00, 0x00, 0x00, 0x61}));
    ASSERT_TRUE(value.holds<MapRef>());
    ASSERT_EQ(value.asMap()->size(), 1u);
    EXPECT_EQ(value.asMap()->entries()[0], Map::Entry(1, "a"));
}

// Three entries with "a" given twice read as two: "a" stays first and takes the later value 3.
TEST_F(BinaryReaderTest, RepeatedMapKeyKeepsItsFirstPlaceAndTakesTheLaterValue) {
    const auto stringValue = [](const char* text) {
        return bytesOf({4}) + u32(static_cast<std::uint32_t>(std::strlen(text))) + utf8Bytes(text);
    };
    const auto intValue = [](double number) { return bytesOf({1}) + float64(number); };
    // Each string value is a type byte 4, a 32-bit length and the UTF-8 bytes; each integer is a
    // type byte 1 and a double.
    const Value value = readValue(bytesOf({11}) + u32(3) + stringValue("a") + intValue(1) +
                                  stringValue("b") + intValue(2) + stringValue("a") + intValue(3));
    ASSERT_TRUE(value.holds<MapRef>());
    const std::vector<Map::Entry> expected{{"a", 3}, {"b", 2}};
    EXPECT_EQ(value.asMap()->entries(), expected);
}

// An integer key 1 and a double key 1.0 are one map key; the entry keeps the first key's integer
// kind and takes the later value "b".
TEST_F(BinaryReaderTest, IntegerAndEqualDoubleKeysAreOneMapEntry) {
    const Bytes integerOne = bytesOf({1}) + float64(1);
    const Bytes doubleOne = bytesOf({2}) + float64(1);
    const Bytes text = bytesOf({4}) + u32(1);
    // Both keys share the same string header, a type byte 4 with a length of 1, followed by
    // different text.
    const Value value = readValue(bytesOf({11}) + u32(2) + integerOne + text + utf8Bytes("a") +
                                  doubleOne + text + utf8Bytes("b"));
    ASSERT_TRUE(value.holds<MapRef>());
    ASSERT_EQ(value.asMap()->size(), 1u);
    // The key keeps the kind of its first occurrence, the integer.
    EXPECT_TRUE(value.asMap()->entries()[0].first.holds<std::int64_t>());
    EXPECT_EQ(value.asMap()->entries()[0].second, Value("b"));
}

// Keys that look alike to the reader's quick test (same length, same first, second and last
// units), keys of different kinds, and maps large enough to be indexed by hash.
TEST_F(BinaryReaderTest, MapKeysAreKeptOnceWhateverTheyLookLike) {
    // Builds string keys; `mapOf` gives each key its position as an integer value, so a repeated
    // key shows which occurrence's value won.
    const auto textKey = [](const std::string& text) {
        return bytesOf({4}) + u32(static_cast<std::uint32_t>(text.size())) + utf8Bytes(text);
    };
    const auto numberKey = [](double number) { return bytesOf({1}) + float64(number); };
    const auto mapOf = [](const std::vector<Bytes>& keys) {
        Bytes bytes = bytesOf({11}) + u32(static_cast<std::uint32_t>(keys.size()));
        for (std::size_t index = 0; index < keys.size(); ++index) {
            bytes = bytes + keys[index] + bytesOf({1}) + float64(static_cast<double>(index));
        }
        return bytes;
    };
    // Twenty keys "k0" to "k19" are enough to be indexed by hash; "k3" is then repeated as the
    // 21st key.
    std::vector<Bytes> manyKeys;
    std::vector<Map::Entry> manyEntries;
    for (int index = 0; index < 20; ++index) {
        const std::string text = "k" + std::to_string(index);
        manyKeys.push_back(textKey(text));
        manyEntries.emplace_back(QString::fromStdString(text), index);
    }
    manyKeys.push_back(textKey("k3"));
    // The repeated "k3" is at position 20, so the entry stays in place 3 with the value 20.
    manyEntries[3].second = 20;

    struct Case {
        const char* name;
        std::vector<Bytes> keys;
        std::vector<Map::Entry> expected;
    };
    // For "alike and equal", the third key repeats the first, so "abXd" keeps its first place and
    // takes the value 2.
    const std::vector<Case> cases{
        {"alike but different", {textKey("abXd"), textKey("abYd")}, {{"abXd", 0}, {"abYd", 1}}},
        {"alike and equal",
         {textKey("abXd"), textKey("abYd"), textKey("abXd")},
         {{"abXd", 2}, {"abYd", 1}}},
        {"empty texts", {textKey(""), textKey("a"), textKey("")}, {{"", 2}, {"a", 1}}},
        {"number and text", {numberKey(1), textKey("1")}, {{1, 0}, {"1", 1}}},
        {"equal numbers", {numberKey(1), textKey("x"), numberKey(1)}, {{1, 2}, {"x", 1}}},
        {"indexed by hash", manyKeys, manyEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = readValue(mapOf(c.keys));
        ASSERT_TRUE(value.holds<MapRef>());
        EXPECT_EQ(value.asMap()->entries(), c.expected);
    }
}

// Maps read one after another by one reader, as the records of a box are: each must come out
// with its own keys and values, whether its keys repeat the previous map's, differ part way,
// or repeat a key of its own.
TEST_F(BinaryReaderTest, MapsReadInARowKeepTheirOwnEntries) {
    // Map values here are doubles of type 2, so the expected entries are written as doubles.
    const auto textKey = [](const std::string& text) {
        return bytesOf({4}) + u32(static_cast<std::uint32_t>(text.size())) + utf8Bytes(text);
    };
    const auto numberKey = [](double number) { return bytesOf({1}) + float64(number); };
    const auto mapOf = [](const std::vector<std::pair<Bytes, double>>& entries) {
        Bytes bytes = bytesOf({11}) + u32(static_cast<std::uint32_t>(entries.size()));
        for (const auto& [key, number] : entries) {
            bytes = bytes + key + bytesOf({2}) + float64(number);
        }
        return bytes;
    };
    // A map whose key "a" holds another map keyed by "a"; it is read twice in a row at the end.
    const Bytes nested = bytesOf({11}) + u32(2) + textKey("a") + mapOf({{textKey("a"), 9}}) +
                         textKey("b") + bytesOf({2}) + float64(8);
    struct Read {
        Bytes bytes;
        std::vector<Map::Entry> expected;
    };
    const std::vector<Read> reads{
        {mapOf({}), {}},
        {mapOf({{textKey("a"), 1}, {textKey("b"), 2}}), {{"a", 1.0}, {"b", 2.0}}},
        {mapOf({{textKey("a"), 3}, {textKey("b"), 4}}), {{"a", 3.0}, {"b", 4.0}}},
        {mapOf({{textKey("a"), 5}, {textKey("c"), 6}}), {{"a", 5.0}, {"c", 6.0}}},
        {mapOf({{textKey("a"), 7}, {textKey("a"), 8}}), {{"a", 8.0}}},
        {mapOf({{textKey("a"), 1}, {textKey("c"), 2}}), {{"a", 1.0}, {"c", 2.0}}},
        {mapOf({{numberKey(1), 1}, {textKey("c"), 2}}), {{1, 1.0}, {"c", 2.0}}},
        {mapOf({{numberKey(1), 3}, {textKey("c"), 4}}), {{1, 3.0}, {"c", 4.0}}},
        {mapOf({{textKey("a"), 5}}), {{"a", 5.0}}},
        {mapOf({}), {}},
    };
    // All maps are joined into one buffer and read by one reader, so whatever the reader keeps
    // from one map could affect the next.
    Bytes all;
    for (const Read& read : reads) {
        all = all + read.bytes;
    }
    // The nested map comes twice after the others, so its inner and outer maps are read again
    // straight after each other.
    all = all + nested + nested;
    BinaryReaderImpl reader(all, registry);
    for (std::size_t index = 0; index < reads.size(); ++index) {
        SCOPED_TRACE(index);
        const Value value = reader.read();
        ASSERT_TRUE(value.holds<MapRef>());
        EXPECT_EQ(value.asMap()->entries(), reads[index].expected);
    }
    // Each nested read must give "a" holding the inner map with 9 and then key "b".
    for (int twice = 0; twice < 2; ++twice) {
        const Value value = reader.read();
        ASSERT_TRUE(value.holds<MapRef>());
        const Map& outer = *value.asMap();
        ASSERT_EQ(outer.size(), 2u);
        EXPECT_EQ(outer.keyAt(0), Value("a"));
        ASSERT_TRUE(outer.valueAt(0).holds<MapRef>());
        EXPECT_EQ(outer.valueAt(0).asMap()->entries(), std::vector<Map::Entry>({{"a", 9.0}}));
        EXPECT_EQ(outer.keyAt(1), Value("b"));
    }
    // The reader has used every byte of the joined buffer.
    EXPECT_EQ(reader.availableBytes(), 0);
}

// Maps read with the same keys share them; a change to one must not show in the other.
TEST_F(BinaryReaderTest, ChangingAMapReadWithTheKeysOfAnotherLeavesTheOtherAlone) {
    // One map, "a" mapped to the double 1, written twice in a row.
    const Bytes oneMap =
        bytesOf({11}) + u32(1) + bytesOf({4}) + u32(1) + utf8Bytes("a") + bytesOf({2}) + float64(1);
    const Bytes bytes = oneMap + oneMap;
    BinaryReaderImpl reader(bytes, registry);
    const MapRef first = reader.read().asMap();
    const MapRef second = reader.read().asMap();
    // Changing an existing key and adding a new one on the second map must not affect the first.
    second->set("a", 2);
    second->set("b", 3);
    // The first map still holds only its own value, a double 1.0.
    EXPECT_EQ(first->entries(), std::vector<Map::Entry>({{"a", 1.0}}));
    EXPECT_EQ(second->entries(), std::vector<Map::Entry>({{"a", 2}, {"b", 3}}));
    first->set("c", 4);
    EXPECT_EQ(first->entries(), std::vector<Map::Entry>({{"a", 1.0}, {"c", 4}}));
    // The "b" added to the second map is absent from the first.
    EXPECT_EQ(first->find("b"), nullptr);
}

// Malformed UTF-8 fails with `FormatError` in a string value, a string list and a string key.
TEST_F(BinaryReaderTest, MalformedUtf8IsRefused) {
    const Bytes malformed = bytesOf({0xC3, 0x28});
    EXPECT_THROW(readValue(bytesOf({4}) + u32(2) + malformed), FormatError);
    EXPECT_THROW(readValue(bytesOf({9}) + u32(1) + u32(2) + malformed), FormatError);
    // A long text is refused as it is read too, although its QString is made only when asked.
    const Bytes longText = utf8Bytes("twenty bytes or more") + malformed;
    // The text is long enough that its QString is only made when asked, yet the check happens
    // while reading.
    EXPECT_THROW(
        readValue(bytesOf({4}) + u32(static_cast<std::uint32_t>(longText.size())) + longText),
        FormatError);
    // Key type 1 with a length of 2, followed by the two malformed bytes.
    const Bytes key = bytesOf({1, 2}) + malformed;
    BinaryReaderImpl reader(key, registry);
    EXPECT_THROW(reader.readKey(), FormatError);
}

// Each count needs more bytes than remain, and the reader must refuse it before reading any
// element. In the double list, 0x20000000 elements of 8 bytes make 2^32 bytes, a total that does
// not fit in 32 bits, yet the count must still be refused.
TEST_F(BinaryReaderTest, CountsBeyondTheWindowFailBeforeAnyElementIsRead) {
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"string", bytesOf({4}) + u32(3) + utf8Bytes("ab")},
        {"byte list", bytesOf({5}) + u32(0xFFFFFFFF)},
        {"integer list", bytesOf({6}) + u32(2) + float64(1) + bytesOf({0})},
        {"double list", bytesOf({7}) + u32(0x20000000) + float64(1)},
        {"boolean list", bytesOf({8}) + u32(0xFFFFFFFF) + bytesOf({1})},
        {"string list", bytesOf({9}) + u32(0xFFFFFFFF) + u32(0)},
        // The first element is of an unknown type: the count is refused before it is read.
        {"general list", bytesOf({10}) + u32(0xFFFFFFFF) + bytesOf({13})},
        {"map", bytesOf({11}) + u32(0xFFFFFFFF) + bytesOf({13, 0})},
    };
    // A new reader per case, so one case's partial read cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must fail with the same range error, whatever the list's kind.
        BinaryReaderImpl reader(c.bytes, registry);
        EXPECT_EQ(messageOf<std::range_error>([&] { reader.read(); }),
                  "Not enough bytes available.");
    }
}

// Key type 0 is followed by a 32-bit unsigned integer; string keys come from `stringKey`,
// including an empty one.
TEST_F(BinaryReaderTest, KeysOfBothKinds) {
    const Bytes bytes = bytesOf({0, 0xFF, 0xFF, 0xFF, 0xFF}) + stringKey("") + stringKey("ab");
    BinaryReaderImpl reader(bytes, registry);
    // All four 0xFF bytes give the largest 32-bit value, 4294967295.
    EXPECT_EQ(reader.readKey(), Key(4294967295u));
    EXPECT_EQ(reader.readKey(), Key(""));
    EXPECT_EQ(reader.readKey(), Key("ab"));

    // Key type byte 2 is not a key kind, so reading the key fails.
    const Bytes unsupported = bytesOf({2, 0, 0, 0, 0});
    BinaryReaderImpl unsupportedReader(unsupported, registry);
    // `what()` adds the "ArvexError: " prefix to the message.
    EXPECT_EQ(messageOf<ArvexError>([&] { unsupportedReader.readKey(); }),
              "ArvexError: Unsupported key type. Frame might be corrupted.");
}

// Reads a one-byte count, then that many bytes of text, as an adapter payload may.
class CountedTextAdapter : public TypeAdapter {
  public:
    // The type id is given to the base class; the read below only uses the reader's own calls.
    explicit CountedTextAdapter(int typeId) : TypeAdapter(typeId) {}
    // Reads the count byte, then that many bytes as text through `readString`.
    Value read(BinaryReader& reader) const override {
        // The count byte is widened to the 32-bit length `readString` takes.
        const auto count = static_cast<std::uint32_t>(reader.readByte());
        return reader.readString(count);
    }
    // Writing does nothing; only reading is tested.
    void write(BinaryWriter&, const Value&) const override {}
};

// Ids 13 and 255 have no built-in kind, so without an adapter the read fails and names the id.
TEST_F(BinaryReaderTest, TypeIdsWithoutBuiltInKindGoToTheRegistry) {
    // Reading stops at the type id, so the bytes after it do not matter to the error.
    for (const int typeId : {13, 255}) {
        SCOPED_TRACE(typeId);
        const Bytes bytes = bytesOf({typeId, 2}) + utf8Bytes("hi");
        BinaryReaderImpl reader(bytes, registry);
        EXPECT_EQ(messageOf<ArvexError>([&] { reader.read(); }),
                  "ArvexError: Cannot read, unknown typeId: " + std::to_string(typeId) +
                      ". Did you forget to register an adapter?");
    }

    // With an adapter registered for id 13, the same bytes read as the text "hi" through the
    // adapter.
    registry.registerAdapter<BigInt>(std::make_shared<CountedTextAdapter>(13));
    EXPECT_EQ(readValue(bytesOf({13, 2}) + utf8Bytes("hi")), Value("hi"));
}

// Two frames read one after the other: each reports its length of 13 and the offset it started at.
TEST_F(BinaryReaderTest, FramesCarryTheirLengthAndOffset) {
    // "a" -> true, tombstone of 7: both frames as stored.
    const Bytes bytes =
        bytesOf({0x0D, 0x00, 0x00, 0x00, 0x01, 0x01, 0x61, 0x03, 0x01, 0x6E, 0x7F, 0xA5, 0x87,
                 0x0D, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x40, 0xCB, 0x91, 0x8A});
    BinaryReaderImpl reader(bytes, registry);

    // Each frame read starts at the reader's current offset, which is 0 for the first.
    const FrameRef first = reader.readFrame(reader.offset());
    ASSERT_NE(first, nullptr);
    // The frame's length of 13 is part of what is compared.
    EXPECT_EQ(*first, Frame("a", true, 13));
    EXPECT_EQ(first->offset(), 0);

    const FrameRef second = reader.readFrame(reader.offset());
    ASSERT_NE(second, nullptr);
    // The second frame is a deletion of key 7 with the same length.
    EXPECT_EQ(*second, Frame::tombstone(7, 13));
    EXPECT_EQ(second->offset(), 13);
    EXPECT_EQ(reader.availableBytes(), 0);
}

// A value inside a frame may only read up to the start of that frame's checksum.
TEST_F(BinaryReaderTest, ValueCannotReachIntoTheChecksumOrTheNextFrame) {
    // The string claims 6 bytes; its frame holds 2 of them, the checksum and the next frame
    // would supply the rest.
    const Bytes bytes =
        frame(stringKey("k"), bytesOf({4}) + u32(6) + utf8Bytes("ab")) + frame(stringKey("n"));
    BinaryReaderImpl reader(bytes, registry);
    // The string is cut short inside the first frame, although the buffer as a whole holds enough
    // bytes after it.
    EXPECT_EQ(messageOf<std::range_error>([&] { reader.readFrame(0); }),
              "Not enough bytes available.");
}

// After a frame is read, the readable window covers the rest of the buffer again.
TEST_F(BinaryReaderTest, WindowReopensAfterEachFrame) {
    // The length field counts the whole frame: 4 bytes for itself, 3 for the key, 2 for the
    // boolean value and 4 for the checksum, 13 in all.
    const Bytes bytes = frame(stringKey("k"), bytesOf({0})) +
                        withChecksum(u32(4 + 3 + 2 + 4) + stringKey("m") + bytesOf({3, 1}));
    BinaryReaderImpl reader(bytes, registry);
    ASSERT_NE(reader.readFrame(0), nullptr);
    // The 13 bytes left are exactly the second frame, so the end of the first frame's checksum no
    // longer limits reading.
    EXPECT_EQ(reader.availableBytes(), 13);
    const FrameRef second = reader.readFrame(reader.offset());
    ASSERT_NE(second, nullptr);
    // The second frame reads in full: key "m" with the value true and a length of 13.
    EXPECT_EQ(*second, Frame("m", true, 13));
}

}  // namespace
}  // namespace arvex
